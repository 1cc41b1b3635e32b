#include "cli/WholeNumber.h"

#include <algorithm>
#include <charconv>

namespace corvane::cli {

std::optional<std::uint64_t> readWholeNumber(std::string_view text, std::uint64_t largest)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number > largest) return std::nullopt;
    return number;
}

}  // namespace corvane::cli
