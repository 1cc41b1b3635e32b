// corvane chars: the attributes of each character of a text, as the character
// query shows them.

#include <cstdint>

#include "cli/CommandLine.h"
#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"
#include "registration/GbkCharacters.h"
#include "text/TextSlices.h"

namespace corvane::cli {
namespace {

// A character that gets a row: every GBK hanzi, whatever its trail byte (丂 is
// 81 40), and, as in the character query, every other double-byte character
// of two bytes 0x81 or above (marks such as ‘ and 〇). ASCII letters, digits
// and marks are not.
bool isQueryCharacter(std::string_view character)
{
    if (character.size() != 2) return false;
    const auto lead = static_cast<unsigned char>(character[0]), trail = static_cast<unsigned char>(character[1]);
    if (!isGbkPair(lead, trail)) return false;
    return registration::isHanzi(registration::characterKind(static_cast<std::uint16_t>(lead << 8 | trail))) ||
           (lead >= 0x81 && trail >= 0x81);
}

int runChars(Invocation& invocation)
{
    if (invocation.arguments().size() != 1) return invocation.usageError("give one TEXT");
    const std::string& text = invocation.arguments()[0];

    RowTable table;
    // 字 简体笔画 康熙笔画 五行 拼音 繁体 字典页
    table.columns = {"字", "简体笔画", "康熙笔画", "五行",
                     "拼音", "繁体", "字典页"};
    table.numeric = {false, true, true, false, false, false, true};
    std::string leftOut;
    forEachCharacter(text, [&](std::string_view character) {
        if (!isQueryCharacter(character)) {
            if (character != " ") leftOut += (leftOut.empty() ? "\"" : ", \"") + std::string(character) + "\"";
            return;
        }
        table.rows.push_back({std::string(character), std::to_string(simplifiedStrokes(character)),
                              std::to_string(kangxiStrokes(character)), elementOf(character), pinyinOf(character),
                              traditionalOf(character), dictionaryPageOf(character)});
    });
    invocation.printRows(table);
    if (!leftOut.empty()) invocation.note("corvane: not Chinese characters, no row for them: " + leftOut);
    return 0;
}

const bool registered = registerCommand({"chars", "corvane chars [--format table|tsv|json] TEXT",
                                         "stroke counts, element, pinyin, traditional form and dictionary page of each Chinese character",
                                         {}, {}, runChars});

}  // namespace
}  // namespace corvane::cli
