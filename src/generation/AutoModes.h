#pragma once
// The two auto modes: random single characters with the fixed-character overlay
// (auto mode 1), and bodies built from two-character words (auto mode 2).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "generation/GenerationRun.h"

namespace corvane {

inline constexpr long kAutoOneAttempts = 2000;
inline constexpr int kPairPoolPairs = 500;
inline constexpr int kAutoTwoPairWordAttempts = 30;  // two-character runs start with whole words

inline long autoTwoAttempts(int nameLength) { return nameLength == 2 ? 450 : 300; }

// `count` entries of `entries` drawn without replacement, concatenated in the
// order drawn; fewer only when the list is shorter.
std::string drawDistinct(const std::vector<std::string_view>& entries, std::size_t count, RandomSource& random);

// Fixed text k (k <= nameLength, not empty) replaces bytes 2k-1 and 2k of the
// body, in the order k = 1 to 4, each on the result of the one before.
std::string overlayFixedChars(std::string body, const std::array<std::string, 4>& fixedChars, int nameLength);

RunOutcome runAutoOne(GenerationRun& run);

// 500 pairs of characters drawn independently from the long pool; moves the progress bar.
std::string buildPairPool(GenerationRun& run);

// One body from the units: a unit (2), a lead character and a unit (3), two
// different unit entries (4).
std::string drawWords(const std::vector<std::string_view>& units, int nameLength,
                      const std::vector<std::string_view>& leadChars, RandomSource& random);

RunOutcome runAutoTwo(GenerationRun& run);

}  // namespace corvane
