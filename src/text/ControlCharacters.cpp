/*
 * Escapes control bytes in one pass, copying every other byte unchanged.
 */
#include "text/ControlCharacters.h"

namespace corvane {

std::string escapeControlCharacters(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Comparing as unsigned keeps bytes of 0x80 and above, which a signed char would make
        // negative, on the copied side.
        if (byte >= 0x20 && byte != 0x7F) {
            escaped += c;
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += "\\x";
            // For example, byte 0x1B picks kHex[1] and kHex[11] and so gives \x1b.
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace corvane
