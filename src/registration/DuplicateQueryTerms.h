#pragma once
// What both ends of the duplicate-name query know of it: the query window
// refuses a longer key and the content service answers one without a search;
// the answer that found nothing reads the same in the page and in the window.

#include <cstddef>
#include <string_view>

namespace corvane {

// Longest key searched, in characters.
inline constexpr std::size_t kMaxDuplicateQueryCharacters = 100;

extern const std::string_view kNoDuplicateFoundText;  // "未查到重名", GBK

}  // namespace corvane
