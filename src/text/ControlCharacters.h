#pragma once
// Text from outside (a request path, a server's answer, a file) on its way to a
// log or a terminal: a control character could start a new, forged line or an
// escape sequence, so each one is written out as a visible escape.

#include <string>
#include <string_view>

namespace corvane {

// Bytes 0x00-0x1F and 0x7F as \t, \n, \r or \xHH (two lowercase hex digits);
// every other byte, including each byte of a GBK or UTF-8 character, as it is.
std::string escapeControlCharacters(std::string_view bytes);

}  // namespace corvane
