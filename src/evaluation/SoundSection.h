#pragma once
// The report's section on how the name sounds and what it means: the
// recommendation and every finding of the sound-and-meaning check (GBK HTML).

#include <string>

#include "naming/NameRating.h"

namespace corvane {

// A table in the style of the verdict tables: its title row with the
// recommendation, then one row per finding (or one saying there is none).
std::string soundSection(const NameRating& rating);

}  // namespace corvane
