#pragma once
// The order of GBK texts by their pinyin, as a Chinese reader sorts a list:
// character by character, each by its first reading (toneless, from the pinyin
// table), characters of the same reading by their GB2312 code (which, among the
// level-1 characters, follows the tones). Single-byte characters come before
// every Chinese one, then the characters with a reading, then the other
// double-byte characters in code order. A text that is the beginning of another
// comes first.

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

// The place of the text's first character in that order; every character has its own.
std::uint16_t pinyinOrderOf(std::string_view character);

// Appends the place of each character of `text` (a double-byte character counts once).
void appendPinyinOrder(std::string_view text, std::vector<std::uint16_t>& places);

// Negative, zero or positive as `a` sorts before, with or after `b`.
int comparePinyinOrder(std::string_view a, std::string_view b);

}  // namespace corvane
