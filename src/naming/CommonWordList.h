#pragma once
// The common vocabulary of the naming check as it is compiled in, for readers
// other than the check (the dictionary pages list a character's words from it).

#include <string_view>

namespace corvane::naming {

// GBK, one word of 2 to 4 hanzi a CR LF line, most used first (jieba's counts).
std::string_view commonWordList();

}  // namespace corvane::naming
