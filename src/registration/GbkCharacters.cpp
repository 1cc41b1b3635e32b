#include "registration/GbkCharacters.h"

#include <unordered_map>

#include "platform/TraditionalConversion.h"

namespace corvane::registration {

std::string validGbkPart(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    forEachGbkCharacter(text, [&](const GbkCharacter& character, bool valid) {
        if (valid) result.append(character.bytes);
    });
    return result;
}

CharacterKind characterKind(std::uint16_t code)
{
    if (code < 0x80) {
        if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) return CharacterKind::Letter;
        if (code >= '0' && code <= '9') return CharacterKind::Digit;
        if (code == ' ' || code == '\t') return CharacterKind::Space;
        return CharacterKind::Symbol;
    }
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    if (code == 0xA1A1) return CharacterKind::Space;
    if (lead == 0xA3) {
        if (trail >= 0xB0 && trail <= 0xB9) return CharacterKind::Digit;
        if ((trail >= 0xC1 && trail <= 0xDA) || (trail >= 0xE1 && trail <= 0xFA)) return CharacterKind::Letter;
    }
    // GB 2312 hanzi: rows B0-F7, cells A1-FE (the last five cells of row D7 are empty).
    if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && !(lead == 0xD7 && trail >= 0xFA)) return CharacterKind::CommonHanzi;
    // GBK/3 (rows 81-A0) and GBK/4 (rows AA-FE, cells 40-A0) hold the added hanzi.
    if ((lead >= 0x81 && lead <= 0xA0) || (lead >= 0xAA && trail <= 0xA0)) return CharacterKind::OtherHanzi;
    return CharacterKind::Symbol;
}

namespace {

// Traditional form -> simplified form, for the traditional forms outside GB 2312.
std::unordered_map<std::uint16_t, std::uint16_t> buildSimplifiedForms()
{
    std::unordered_map<std::uint16_t, std::uint16_t> forms;
    std::string character(2, '\0');
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            character[0] = static_cast<char>(lead);
            character[1] = static_cast<char>(trail);
            const std::string traditional = mapToTraditionalChinese(character);
            if (traditional == character || traditional.size() != 2) continue;
            auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(traditional[0]) << 8 |
                                                   static_cast<unsigned char>(traditional[1]));
            if (characterKind(code) == CharacterKind::OtherHanzi) forms.emplace(code, static_cast<std::uint16_t>(lead << 8 | trail));
        }
    }
    return forms;
}

}  // namespace

std::string simplifiedFormOf(std::uint16_t code)
{
    static const auto* const forms = new std::unordered_map<std::uint16_t, std::uint16_t>(buildSimplifiedForms());
    auto found = forms->find(code);
    if (found == forms->end()) return {};
    return {static_cast<char>(found->second >> 8), static_cast<char>(found->second & 0xFF)};
}

}  // namespace corvane::registration
