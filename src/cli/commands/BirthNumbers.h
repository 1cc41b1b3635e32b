#pragma once
// The birth date and hour of `chart` and `balance`: four whole numbers, read
// strictly before the calendar (which lets blanks around a number pass, as an
// edit box does) ever sees them.

#include <cstddef>

namespace corvane::cli {

class Invocation;

// Checks YEAR MONTH DAY HOUR at arguments first .. first + 3; returns 0 when
// all four are whole numbers, else the usage error's exit status 2.
int refuseUnlessBirthNumbers(Invocation& invocation, std::size_t first);

}  // namespace corvane::cli
