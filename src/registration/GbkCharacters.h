#pragma once
// What kind of character a GBK code is, for the registration check and the
// registry: names are walked character by character, never by byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::registration {

// One character of a GBK text: its code (lead << 8 | trail, or the byte for a
// single-byte character) and its bytes.
struct GbkCharacter {
    std::uint16_t code = 0;
    std::string_view bytes;
};

// True for a byte pair GBK defines (lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE).
inline bool isGbkPair(unsigned char lead, unsigned char trail)
{
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Calls visit(GbkCharacter) for each character; a byte that starts no valid GBK
// character is passed alone with `valid` false (code = the byte).
template <typename Visit>
void forEachGbkCharacter(std::string_view text, Visit&& visit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            visit(GbkCharacter{lead, text.substr(i, 1)}, true);
            ++i;
        } else if (i + 1 < text.size() && isGbkPair(lead, static_cast<unsigned char>(text[i + 1]))) {
            auto code = static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[i + 1]));
            visit(GbkCharacter{code, text.substr(i, 2)}, true);
            i += 2;
        } else {
            visit(GbkCharacter{lead, text.substr(i, 1)}, false);
            ++i;
        }
    }
}

// The text without the bytes that start no valid GBK character.
std::string validGbkPart(std::string_view text);

enum class CharacterKind {
    CommonHanzi,      // a hanzi of GB 2312 (levels 1 and 2)
    OtherHanzi,       // a hanzi GBK adds to GB 2312
    Letter,           // ASCII or full-width Latin letter
    Digit,            // ASCII or full-width digit
    Space,            // half- or full-width space
    Symbol,           // any other single-byte character or GBK symbol
};

CharacterKind characterKind(std::uint16_t code);

inline bool isHanzi(CharacterKind kind) { return kind == CharacterKind::CommonHanzi || kind == CharacterKind::OtherHanzi; }

// The simplified form when `code` is the traditional form of a GB 2312 hanzi
// (by the program's simplified-to-traditional mapping); empty otherwise.
std::string simplifiedFormOf(std::uint16_t code);

}  // namespace corvane::registration
