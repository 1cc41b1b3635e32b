// corvane chars: the attributes of each character of a text, as the character
// query shows them.

#include "cli/CommandLine.h"
#include "knowledge/CharacterLookups.h"
#include "text/TextSlices.h"

namespace corvane::cli {
namespace {

// A character of the character query: two bytes, both 0x81 or above (every
// GB2312 Chinese character). Letters, digits, marks and blanks are not.
bool isQueryCharacter(std::string_view character)
{
    return character.size() == 2 && static_cast<unsigned char>(character[0]) >= 0x81 &&
           static_cast<unsigned char>(character[1]) >= 0x81;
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
