#include "evaluation/Verdicts.h"

#include <array>

#include "text/EmbeddedText.h"
#include "text/TextOperations.h"

CORVANE_DECLARE_EMBEDDED(corvaneVerdictClassText)
CORVANE_DECLARE_EMBEDDED(corvaneVerdictBlockText)
CORVANE_DECLARE_EMBEDDED(corvaneVerdictUnknownBlock)

namespace corvane {
namespace {

constexpr int kHighestNumber = 81;

const std::string kAuspicious = "吉";
const std::string kHalfAuspicious = "半吉";
const std::string kInauspicious = "凶";
const std::string kBlockOpen = "【";
const std::string kBlockClose = "】";
const std::string kEndMark = "【结束】";

struct NumberVerdict {
    std::string verdict;
    int score = 98;
    std::string_view block;
};

int scoreOf(const std::string& verdict)
{
    if (verdict == kAuspicious) return 100;
    if (verdict == kHalfAuspicious) return 99;
    return 98;
}

// Reads every number's verdict and block out of the two texts once; index 0
// holds what a total without a number gets.
std::array<NumberVerdict, kHighestNumber + 1> readVerdicts()
{
    std::array<NumberVerdict, kHighestNumber + 1> table;
    table[0] = {kInauspicious, 98, CORVANE_EMBEDDED_TEXT(corvaneVerdictUnknownBlock)};
    std::string_view classes = verdictClassText();
    std::string_view blocks = verdictBlockText();
    for (int n = 1; n <= kHighestNumber; ++n) {
        NumberVerdict& entry = table[static_cast<std::size_t>(n)];
        entry = table[0];
        std::string key = "|" + std::to_string(n) + "|";
        if (long at = findText(classes, key); at > 0) {
            std::string_view rest = classes.substr(static_cast<std::size_t>(at - 1) + key.size());
            long bar = findText(rest, "|");
            entry.verdict = std::string(bar > 0 ? rest.substr(0, static_cast<std::size_t>(bar - 1)) : rest);
            entry.score = scoreOf(entry.verdict);
        }
        std::string mark = kBlockOpen + std::to_string(n) + kBlockClose;
        if (long at = findText(blocks, mark); at > 0) {
            std::string_view rest = blocks.substr(static_cast<std::size_t>(at - 1) + mark.size());
            long end = findText(rest, kEndMark);
            entry.block = end > 0 ? rest.substr(0, static_cast<std::size_t>(end - 1)) : rest;
        }
    }
    return table;
}

const NumberVerdict& verdictOf(int n)
{
    static const auto table = readVerdicts();
    n = reduceStrokeNumber(n);
    return table[n >= 1 && n <= kHighestNumber ? static_cast<std::size_t>(n) : 0];
}

}  // namespace

std::string_view verdictClassText() { return CORVANE_EMBEDDED_TEXT(corvaneVerdictClassText); }

std::string_view verdictBlockText() { return CORVANE_EMBEDDED_TEXT(corvaneVerdictBlockText); }

int reduceStrokeNumber(int n)
{
    // Same as subtracting 80 while above 81, without looping over huge totals.
    return n > kHighestNumber ? (n - 2) % 80 + 2 : n;
}

std::string verdictFor(int n) { return verdictOf(n).verdict; }

int strokeScore(int n) { return verdictOf(n).score; }

std::string verdictBlock(int n) { return std::string(verdictOf(n).block); }

std::string numberElement(int n)
{
    if (n < 0) return "未";
    switch (n % 10) {
    case 1: case 2: return "木";
    case 3: case 4: return "火";
    case 5: case 6: return "土";
    case 7: case 8: return "金";
    default: return "水";         // 水 (9 and 0)
    }
}

}  // namespace corvane
