#pragma once
// Bytes in URLs: every value the program puts into an address travels as
// percent-encoded bytes (GBK for Chinese), and every link it reads back is
// decoded to those bytes before anything else looks at it.

#include <string>
#include <string_view>

namespace corvane {

// Every byte except A-Z a-z 0-9 - . _ ~ as %XX.
std::string percentEncode(std::string_view bytes);
// %XX to its byte; a "%" not followed by two hex digits stays as it is.
std::string percentDecode(std::string_view text);

}  // namespace corvane
