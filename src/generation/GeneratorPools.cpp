#include "generation/GeneratorPools.h"

#include "text/EmbeddedText.h"

CORVANE_DECLARE_EMBEDDED(corvaneShortNamePool)
CORVANE_DECLARE_EMBEDDED(corvaneLongNamePool)
CORVANE_DECLARE_EMBEDDED(corvaneWordPool)
CORVANE_DECLARE_EMBEDDED(corvaneLeadCharPool)

namespace corvane {
namespace {

std::vector<std::string_view> splitFixed(std::string_view pool, std::size_t width)
{
    std::vector<std::string_view> units;
    units.reserve(pool.size() / width);
    for (std::size_t i = 0; i + width <= pool.size(); i += width) units.push_back(pool.substr(i, width));
    return units;
}

}  // namespace

const GeneratorPools& builtInPools()
{
    static const GeneratorPools pools = {
        CORVANE_EMBEDDED_TEXT(corvaneShortNamePool),
        CORVANE_EMBEDDED_TEXT(corvaneLongNamePool),
        CORVANE_EMBEDDED_TEXT(corvaneWordPool),
        CORVANE_EMBEDDED_TEXT(corvaneLeadCharPool),
    };
    return pools;
}

std::vector<std::string_view> splitCharacters(std::string_view pool) { return splitFixed(pool, 2); }

std::vector<std::string_view> splitUnits(std::string_view pool) { return splitFixed(pool, 4); }

}  // namespace corvane
