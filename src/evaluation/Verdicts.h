#pragma once
// The 81-number verdicts of a Kangxi stroke total.

#include <string>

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

}  // namespace corvane
