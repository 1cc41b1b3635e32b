#pragma once
// Conversion between the program's GBK text and UTF-8 at the edges (terminal,
// widgets, command-line arguments). Nothing is dropped silently:
//  - GBK -> UTF-8: a byte that starts no valid GBK character (0x80, 0xFF, a lead
//    byte followed by an impossible trail byte, a lead byte at the very end)
//    becomes U+FFFD, one per byte; the bytes after it are decoded as usual.
//  - UTF-8 -> GBK: a character that GBK cannot hold, and every byte of invalid
//    UTF-8, becomes "?".

#include <string>
#include <string_view>

namespace corvane {

std::string gbkToUtf8(std::string_view gbk);
std::string utf8ToGbk(std::string_view utf8);

// True when every byte of the text belongs to a valid GBK character.
bool isValidGbk(std::string_view gbk);

// True when the two bytes are one GBK character that gbkToUtf8 decodes as a
// whole (a table built once; cheap enough for every cell of a long list).
bool isGbkPair(unsigned char lead, unsigned char trail);

}  // namespace corvane
