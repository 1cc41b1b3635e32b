#pragma once
// The filter options of `corvane generate`: the conditions of one page of the
// filter window, applied to the run's result as the window applies them.

#include <array>
#include <string>
#include <vector>

#include "generation/FilterConditions.h"

namespace corvane::cli {

class Invocation;

// --filter-elements, --filter-required, ... (all take a value).
const std::vector<std::string>& filterValueOptions();
extern const char kFilterUsage[];  // GBK, as every usage line

struct FilterOptions {
    bool given = false;      // any filter option at all
    FilterSettings settings;
    std::string error;       // a usage error (GBK) when not empty
};

// Reads the filter options. Positions the window would not offer are refused:
// beyond the name length, and positions whose fixed box (cleaned) holds a character.
FilterOptions readFilterOptions(const Invocation& invocation, int nameLength,
                                const std::array<std::string, 4>& cleanedFixedChars);

}  // namespace corvane::cli
