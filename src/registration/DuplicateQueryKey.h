#pragma once
// The key of the duplicate-name query, as both ends of the query know it: the
// query window refuses a longer key, the content service answers one without a search.

#include <cstddef>

namespace corvane {

// Longest key searched, in characters.
inline constexpr std::size_t kMaxDuplicateQueryCharacters = 100;

}  // namespace corvane
