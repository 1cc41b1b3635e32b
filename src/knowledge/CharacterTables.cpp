#include "knowledge/CharacterTables.h"

#include <iterator>

#include "text/EmbeddedText.h"

CORVANE_DECLARE_EMBEDDED(corvaneNameCharStrokeList)
CORVANE_DECLARE_EMBEDDED(corvaneTraditionalStrokeList)
CORVANE_DECLARE_EMBEDDED(corvaneKangxiStrokeList)
CORVANE_DECLARE_EMBEDDED(corvaneElementStrokeTable)
CORVANE_DECLARE_EMBEDDED(corvaneStrokeGroupTable)
CORVANE_DECLARE_EMBEDDED(corvaneDictionaryIndex)

namespace corvane {
namespace {

constexpr std::int32_t kSimplifiedStrokeData[] = {
#include "SimplifiedStrokeArray.inc"
};
// A short data file would otherwise leave the last entries silently at 0.
static_assert(std::size(kSimplifiedStrokeData) == kSimplifiedStrokeCount, "SimplifiedStrokeArray.inc must hold 6768 counts");

constexpr SimplifiedStrokeArray toArray()
{
    SimplifiedStrokeArray array{};
    for (std::size_t i = 0; i < kSimplifiedStrokeCount; ++i) array[i] = kSimplifiedStrokeData[i];
    return array;
}

constexpr SimplifiedStrokeArray kSimplifiedStrokeArray = toArray();

}  // namespace

std::string_view CharacterTables::nameCharStrokeList() { return CORVANE_EMBEDDED_TEXT(corvaneNameCharStrokeList); }
std::string_view CharacterTables::traditionalStrokeList() { return CORVANE_EMBEDDED_TEXT(corvaneTraditionalStrokeList); }
std::string_view CharacterTables::kangxiStrokeList() { return CORVANE_EMBEDDED_TEXT(corvaneKangxiStrokeList); }
std::string_view CharacterTables::elementStrokeTable() { return CORVANE_EMBEDDED_TEXT(corvaneElementStrokeTable); }
std::string_view CharacterTables::strokeGroupTable() { return CORVANE_EMBEDDED_TEXT(corvaneStrokeGroupTable); }
std::string_view CharacterTables::dictionaryIndex() { return CORVANE_EMBEDDED_TEXT(corvaneDictionaryIndex); }
const SimplifiedStrokeArray& CharacterTables::simplifiedStrokeArray() { return kSimplifiedStrokeArray; }

}  // namespace corvane
