#pragma once
// The character tables compiled into the program: the text tables as GBK bytes
// and the modern stroke counts of GB2312 as an array. The content never changes
// and any thread may read it at any time; the lookups (CharacterLookups.h) are
// its only readers in the program.

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

// One modern stroke count per GB2312 level-1/2 code point, rows 0xB0..0xF7 with
// 94 trail bytes 0xA1..0xFE each, in code order.
inline constexpr std::size_t kSimplifiedStrokeCount = 6768;
using SimplifiedStrokeArray = std::array<std::int32_t, kSimplifiedStrokeCount>;

struct CharacterTables {
    // "√" + character + "|" + Kangxi count + "|", one line.
    static std::string_view nameCharStrokeList();
    // "√" + simplified + "|" + traditional + "|" + Kangxi count + "|", one line.
    static std::string_view traditionalStrokeList();
    // Records of character + 2-byte count field + separator, GB2312 order.
    static std::string_view kangxiStrokeList();
    // "{n}" group headers, then “E”： sections of members, CR LF lines.
    static std::string_view elementStrokeTable();
    // ElementStrokeTable with every label reduced to its "：".
    static std::string_view strokeGroupTable();
    // Lines of key + "|" + page number + CR LF.
    static std::string_view dictionaryIndex();
    static const SimplifiedStrokeArray& simplifiedStrokeArray();
};

}  // namespace corvane
