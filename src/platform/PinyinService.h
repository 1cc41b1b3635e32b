#pragma once
// The pinyin of GB2312 characters, standing in for the platform's pinyin service.

#include <string>
#include <string_view>

namespace corvane {

// Reading `number` (1 to 3) of a character: the initial followed by the final,
// lower-case ASCII without tone, ü written as v ("zhong", "lv"). Only the first
// two bytes are read, and they must be a GB2312 level-1/2 hanzi (first byte
// 0xB0..0xF7, second 0xA1..0xFE); anything else, a reading number out of range
// and a character without that reading give the empty text. Reentrant.
std::string pinyinReading(std::string_view character, int number = 1);

}  // namespace corvane
