#pragma once
// Walking a name: texts of several characters are cut into 2-byte slices from
// their first byte (slice k = bytes 2k-1 and 2k, k = 1 .. floor(length / 2)).
// Slicing goes by byte position, not by character; a trailing odd byte is not visited.

#include <string_view>

namespace corvane {

inline std::size_t sliceCount(std::string_view text) { return text.size() / 2; }

// Slice k (1-based); empty when k is out of range.
inline std::string_view sliceAt(std::string_view text, std::size_t k)
{
    if (k == 0 || k > sliceCount(text)) return {};
    return text.substr(2 * (k - 1), 2);
}

template <typename Visit>
void forEachSlice(std::string_view text, Visit&& visit)
{
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) visit(text.substr(i, 2));
}

// Walks the text character by character (aligned): a byte of 0x80 or above
// starts a 2-byte character, any other byte is a character of its own. A lead
// byte at the very end is visited alone.
template <typename Visit>
void forEachCharacter(std::string_view text, Visit&& visit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = (static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size()) ? 2 : 1;
        visit(text.substr(i, length));
        i += length;
    }
}

}  // namespace corvane
