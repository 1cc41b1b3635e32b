#include "platform/TraditionalConversion.h"

#include <array>
#include <cstdint>
#include <memory>

#include "text/EmbeddedText.h"

// Lines of simplified (2 bytes) + traditional (2 bytes) + CR LF, for the characters that change.
CORVANE_DECLARE_EMBEDDED(corvaneTraditionalCharacterTable)

namespace corvane {
namespace {

using CodeMap = std::array<std::uint16_t, 65536>;

unsigned codeAt(std::string_view text, std::size_t index)
{
    return static_cast<unsigned>(static_cast<unsigned char>(text[index])) << 8 |
           static_cast<unsigned char>(text[index + 1]);
}

bool isDoubleByte(std::string_view text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]) >= 0x80 && index + 1 < text.size();
}

std::unique_ptr<CodeMap> buildCodeMap(std::string_view table)
{
    auto map = std::make_unique<CodeMap>();
    for (unsigned code = 0; code < map->size(); ++code) (*map)[code] = static_cast<std::uint16_t>(code);
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find("\r\n", start);
        if (end == std::string_view::npos) end = table.size();
        std::string_view line = table.substr(start, end - start);
        // A malformed line is skipped; the first line for a character counts.
        if (line.size() == 4 && isDoubleByte(line, 0) && isDoubleByte(line, 2)) {
            unsigned from = codeAt(line, 0);
            if ((*map)[from] == from) (*map)[from] = static_cast<std::uint16_t>(codeAt(line, 2));
        }
        start = end + 2;
    }
    return map;
}

const CodeMap& traditionalCodes()
{
    // Never freed: abandoned workers may still convert while the program exits.
    static const CodeMap* const map = buildCodeMap(CORVANE_EMBEDDED_TEXT(corvaneTraditionalCharacterTable)).release();
    return *map;
}

}  // namespace

void appendTraditionalChinese(std::string_view gbk, std::string& out)
{
    const CodeMap& map = traditionalCodes();
    std::size_t i = 0;
    while (i < gbk.size()) {
        if (!isDoubleByte(gbk, i)) {
            out.push_back(gbk[i++]);
            continue;
        }
        unsigned mapped = map[codeAt(gbk, i)];
        out.push_back(static_cast<char>(mapped >> 8));
        out.push_back(static_cast<char>(mapped & 0xFF));
        i += 2;
    }
}

std::string mapToTraditionalChinese(std::string_view gbk)
{
    std::string out;
    out.reserve(gbk.size());
    appendTraditionalChinese(gbk, out);
    return out;
}

}  // namespace corvane
