#pragma once
// The classics mode (典故取名): bodies made of characters that stand in one
// line of the chosen works, in the line's order, each body once. A line is
// drawn (a work at random among the chosen ones, 大学, 中庸 and 孟子 counting as
// one, then a line of it); then the
// characters: in half the draws a run of characters that follow one another,
// when the line has one that fits, else any characters in order. Fixed
// characters must stand in the line at their positions (a fixed text of
// several characters as characters that follow one another), so with them the
// lines come from the index of the characters.

#include <optional>
#include <string>
#include <vector>

#include "classics/ClassicLines.h"
#include "classics/ClassicSource.h"
#include "generation/GenerationRun.h"

namespace corvane {

inline constexpr long kClassicsBodies = 2000;      // rows a run makes
inline constexpr long kClassicsDrawsPerBody = 25;  // draws at most per row wanted, so a narrow choice ends

struct ClassicDraw {
    std::string body;
    ClassicSource source;
};

// One slot of a body: a free character, or one that must be `fixed`. A slot
// joined to the one before must stand right after it in the line.
struct ClassicSlot {
    std::string fixed;  // one GBK character, or empty
    bool joined = false;
};

// The slots of a body of nameLength characters with the fixed texts laid over
// positions 1 to 4 (a fixed text of several characters gives as many joined slots).
std::vector<ClassicSlot> classicSlots(int nameLength, const std::array<std::string, 4>& fixedChars);

// One draw from the line; none when the line cannot hold the slots.
std::optional<ClassicDraw> drawFromLine(const ClassicLines& lines, std::uint32_t id, const std::vector<ClassicSlot>& slots,
                                        RandomSource& random);

RunOutcome runClassics(GenerationRun& run, const ClassicLines& lines = ClassicLines::builtIn());

}  // namespace corvane
