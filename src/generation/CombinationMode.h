#pragma once
// Combination mode: the user's own characters, every ordered selection of two
// or three different ones as a body; and the archive that keeps them.

#include <string>
#include <string_view>
#include <vector>

#include "generation/GenerationRun.h"

namespace corvane {

inline constexpr std::size_t kMaxComboChars = 50;
inline constexpr long kCombinationNameLimit = 1000000;

struct ComboExtraction {
    std::string cleanedText;              // what the edit box shows afterwards
    std::vector<std::string> characters;  // comboChars: distinct, in order of first occurrence
};

// Half-width conversion, removal of non-Chinese characters, marks, line breaks
// and control characters,
// then every distinct character whose two bytes are both 0x81 or above.
ComboExtraction extractComboChars(std::string_view text);

// "进度：a/T" and the caption and bar that go with it, every ten accepted names.
void reportCombinationProgress(GenerationRun& run, long total);

RunOutcome runCombination(GenerationRun& run, const std::vector<std::string>& comboChars);

// The archive file in the given directory (a UTF-8 path ending in "/").
std::string combinationArchivePath(const std::string& directory);
// The archive's text; empty when missing or unreadable.
std::string readCombinationArchive(const std::string& directory);
// Replaces the archive with the characters, one after another. A new file is
// written beside it and renamed over it, so a failure never leaves half a file.
bool writeCombinationArchive(const std::string& directory, const std::vector<std::string>& characters);

// What the window shows when it opens: the archive, or the initial text when it is empty.
std::string initialCombinationText(const std::string& directory);

// Extraction and limit. `refusal` holds the message to show when there are
// more than 50 characters (no run then).
struct CombinationConfirmation {
    ComboExtraction extraction;
    std::string refusal;
};
CombinationConfirmation checkCombination(std::string_view editText);
// The OK of the combination window: checkCombination, and the archive written
// with every extracted character, refused or not, so the window reopens with them.
CombinationConfirmation confirmCombination(std::string_view editText, const std::string& directory);

}  // namespace corvane
