#pragma once
// The rating of a typed name: the cleaned inputs, their Kangxi stroke totals and
// the HTML page (GBK, declared gb2312) that the evaluation window shows.

#include <string>
#include <string_view>

namespace corvane {

struct EvaluationReport {
    std::string cleanedPrefix;
    std::string cleanedBody;
    std::string cleanedSuffix;
    int bodyStrokes = 0;   // Kangxi sum of the cleaned body
    int wholeStrokes = 0;  // prefix, body and suffix summed apart, then added
    std::string page;      // empty when the cleaned body is empty
};

// Deletes digits, Latin letters of either case, the marks ?!.()[]{};:,<>|\/-+= and
// the space; double-byte characters are never split or touched.
std::string cleanNameInput(std::string_view text);

// Rates the body and, when wholeName is set, the whole company name. For a bare
// name the prefix and suffix are still cleaned and summed but never shown.
// A body taken from the classics gets a paragraph "出处" holding sourceHtml
// (GBK HTML: the line with its chosen characters marked, the work and author).
EvaluationReport evaluateName(std::string_view prefix, std::string_view body, std::string_view suffix, bool wholeName,
                              std::string_view sourceHtml = {});

}  // namespace corvane
