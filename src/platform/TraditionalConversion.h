#pragma once
// Simplified-to-traditional mapping of the Chinese (PRC) locale, standing in for
// Windows' LCMapStringA(2052, LCMAP_TRADITIONAL_CHINESE) on a text of GBK bytes.

#include <string>
#include <string_view>

namespace corvane {

// Converts character by character (a byte of 0x80 or above and the byte after it
// form one character). Characters without a traditional counterpart (ASCII,
// characters already traditional, most others) and a lead byte at the very end
// are copied unchanged, so the result has the input's byte length. Reentrant.
std::string mapToTraditionalChinese(std::string_view gbk);

// Appends the mapping of `gbk` to `out` (what mapToTraditionalChinese returns).
void appendTraditionalChinese(std::string_view gbk, std::string& out);

}  // namespace corvane
