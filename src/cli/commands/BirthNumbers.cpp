#include "cli/commands/BirthNumbers.h"

#include "cli/CommandLine.h"
#include "cli/WholeNumber.h"

namespace corvane::cli {

int refuseUnlessBirthNumbers(Invocation& invocation, std::size_t first)
{
    // Large enough for any year a user means; the calendar refuses what it does not cover.
    constexpr std::uint64_t kLargest = 999999;
    const char* const names[] = {"YEAR", "MONTH", "DAY", "HOUR"};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& text = invocation.arguments().at(first + i);
        if (readWholeNumber(text, kLargest)) continue;
        return invocation.usageError(std::string(names[i]) + " \"" + invocation.toTerminal(text) +
                                     "\" is not a whole number (digits 0-9 only, no blanks or signs)");
    }
    return 0;
}

}  // namespace corvane::cli
