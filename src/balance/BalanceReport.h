#pragma once
// The element balance report of the company owner: the name's strokes, elements
// and grids, the birth chart, the tally of the five elements over both and the
// fixed naming advice. All texts are GBK.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

// "姓或名不可为空"
extern const std::string_view NameMissingText;

struct ElementTally {
    std::array<int, 5> counts{};     // 金 木 水 火 土
    std::string overweightElements;  // counted 4 or more times, in that order; "无" when none
    std::string lackingElements;     // counted 0 times, in that order; "无" when none
};

// Counts the five element characters in a tally text ("未" counts for none).
ElementTally tallyElements(std::string_view tallyText);

struct BalanceReport {
    std::string text;     // the whole report box
    std::string surname;  // the surname as it stands afterwards (the question may clean it)
};

// Asked when the surname holds characters of NonChineseSet; true means Yes (remove them).
using BalanceQuestion = std::function<bool(const std::string& gbkQuestion)>;

// The question asked about a surname that holds the listed characters.
std::string nonChineseSurnameQuestion(std::string_view foundCharacters);

BalanceReport buildBalanceReport(std::string_view surname, std::string_view givenName, std::string_view yearText,
                                 std::string_view monthText, std::string_view dayText, std::string_view hourText,
                                 const BalanceQuestion& ask);

}  // namespace corvane
