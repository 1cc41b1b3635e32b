/*
 * Percent-encodes every byte outside the unreserved set with uppercase hex and decodes %XX back.
 * An escape without two hex digits stays as literal text. The two helpers classify bytes for the
 * encoder and read hex digits for the decoder.
 */
#include "text/PercentEncoding.h"

namespace corvane {
namespace {

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string percentEncode(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Reserves for the worst case, where every byte becomes three.
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte)) {
            out += c;
        } else {
            out += '%';
            // For example, byte 0xD6 gives %D6: high nibble 13 picks 'D' and low nibble 6 picks
            // '6'.
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a '%' in either of the last two positions is
        // copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // Either case of hex digit is accepted; %2f and %2F both give '/'.
                out += static_cast<char>(high * 16 + low);
                // Skipping the two digits here, plus the loop's own increment, consumes all three
                // characters of the escape.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace corvane
