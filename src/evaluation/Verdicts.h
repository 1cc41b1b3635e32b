#pragma once
// The 81-number verdicts of a Kangxi stroke total.
//
// A total of 0 (or below), which no number covers, is rated 凶 (98) with a block
// of the same shape saying the strokes could not be counted: a name none of whose
// characters is known must never rank among the good ones, and callers always get
// a verdict, a score and a block.

#include <string>
#include <string_view>

namespace corvane {

// While n exceeds 81, subtract 80.
int reduceStrokeNumber(int n);
// "吉", "半吉" or "凶" (GBK) for the reduced total.
std::string verdictFor(int n);
// 100 for 吉, 99 for 半吉, 98 for 凶.
int strokeScore(int n);
// The verdict block of the reduced total, placeholders still in it.
std::string verdictBlock(int n);
// Element of a number by its last decimal digit (not reduced); "未" when negative.
std::string numberElement(int n);

// The embedded texts the verdicts are read from: "|1|吉|2|凶|...|81|吉|" and the
// 81 blocks "【n】body【结束】".
std::string_view verdictClassText();
std::string_view verdictBlockText();

}  // namespace corvane
