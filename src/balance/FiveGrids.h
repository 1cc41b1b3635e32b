#pragma once
// The five name grids of the owner's personal name, from Kangxi stroke counts.

#include <string>
#include <string_view>

namespace corvane {

struct FiveGrids {
    int heavenGrid = 0;        // 天格
    int earthGrid = 0;         // 地格
    int personGrid = 0;        // 人格
    int outerGrid = 0;         // 外格
    int totalGrid = 0;         // 总格
    std::string threeTalents;  // 三才: elements of heaven, person and earth grid (GBK)
};

// Surname of 1 or 2 characters and given name of 1 to 3 (2-byte slices); other
// lengths add nothing to their grids.
FiveGrids fiveGridsOf(std::string_view surname, std::string_view givenName);

// kangxiStrokes, remembered until the stroke corrections change (the update
// check publishes them after start-up, while the program is in use). A text
// shorter than two bytes clears the memo and answers 0. Thread-safe.
int memoKangxiStrokes(std::string_view character);

}  // namespace corvane
