#pragma once
// The one way the command line reads a number (a year, an hour, a seed, a port,
// a stroke bound): ASCII digits 0-9 and nothing else, so " 1990", "+5", "1 990"
// and full-width digits are refused rather than echoed or half-read.

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::cli {

// The number, or nullopt when the text is empty, holds anything but ASCII
// digits or exceeds `largest`.
std::optional<std::uint64_t> readWholeNumber(std::string_view text, std::uint64_t largest);

}  // namespace corvane::cli
