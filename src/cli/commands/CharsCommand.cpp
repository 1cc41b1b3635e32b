// corvane chars: the attributes of each character of a text, as the character
// query shows them.

#include "cli/CommandLine.h"
#include "knowledge/CharacterLookups.h"
#include "text/TextSlices.h"

namespace corvane::cli {
namespace {

int runChars(Invocation& invocation)
{
    if (invocation.arguments().size() != 1) return invocation.usageError("give one TEXT");
    const std::string& text = invocation.arguments()[0];

    RowTable table;
    // 字 简体笔画 康熙笔画 五行 拼音 繁体 字典页
    table.columns = {"字", "简体笔画", "康熙笔画", "五行",
                     "拼音", "繁体", "字典页"};
    table.numeric = {false, true, true, false, false, false, true};
    // Rows follow the 2-byte slices the program rates a name by.
    forEachSlice(text, [&](std::string_view slice) {
        table.rows.push_back({std::string(slice), std::to_string(simplifiedStrokes(slice)),
                              std::to_string(kangxiStrokes(slice)), elementOf(slice), pinyinOf(slice),
                              traditionalOf(slice), dictionaryPageOf(slice)});
    });
    invocation.printRows(table);
    return 0;
}

const bool registered = registerCommand({"chars", "corvane chars [--format table|tsv|json] TEXT",
                                         "stroke counts, element, pinyin, traditional form and dictionary page of each character",
                                         {}, {}, runChars});

}  // namespace
}  // namespace corvane::cli
