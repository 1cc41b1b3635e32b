#pragma once
// The character attribute query: one attribute of every character of a short text.
//
// The window calls queryCharacters with the GBK text of a page's input box and
// shows either the message (a notice; focus back to the input box) or the output.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The query window's pages, in page order.
enum class QueryKind { Element = 0, SimplifiedStrokes = 1, KangxiStrokes = 2, Pinyin = 3 };

// At most this many bytes (100 two-byte characters) are queried at once.
inline constexpr std::size_t kQueryInputLimit = 200;

struct QueryResult {
    std::string output;   // GBK; empty when refused
    std::string message;  // GBK notice text; empty when the query ran
};

// Refuses an empty input and one over kQueryInputLimit bytes (line breaks count,
// as the box holds them); otherwise the items of the input, each blank copied and
// each character written as its page shows it, with no separator.
QueryResult queryCharacters(std::string_view input, QueryKind kind);

// The items of a text, scanned left to right: a blank, or two consecutive bytes of
// 0x81..0xFF. Any other byte starts no item and is skipped, so ASCII, line breaks
// and a two-byte character whose second byte is below 0x81 vanish.
std::vector<std::string_view> scanQueryItems(std::string_view input);

// The output item of one character: c(element), c(simplified count),
// traditional form(Kangxi count) or c(pinyin).
std::string queryItem(std::string_view character, QueryKind kind);

// "element" "simplified" "kangxi" "pinyin" (the command line's names).
std::optional<QueryKind> queryKindNamed(std::string_view name);

}  // namespace corvane
