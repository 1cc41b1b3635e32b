// Fuzzes the extraction of the combination characters from pasted text: what
// comes out are distinct double-byte characters of two high bytes, in the order
// they stand in the cleaned text; for valid GBK (without the euro sign 0x80) no
// line break or other control character is left and a second cleaning changes nothing.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "generation/CombinationMode.h"
#include "platform/GbkConversion.h"
#include "text/TextSlices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    corvane::ComboExtraction extraction = corvane::extractComboChars(text);
    if (extraction.cleanedText.size() > text.size()) std::abort();

    std::set<std::string> seen;
    for (const std::string& character : extraction.characters) {
        if (character.size() != 2 || static_cast<unsigned char>(character[0]) < 0x81 ||
            static_cast<unsigned char>(character[1]) < 0x81 || !seen.insert(character).second)
            std::abort();
    }
    // In order of first occurrence in the cleaned text, walked by characters.
    std::size_t next = 0;
    corvane::forEachCharacter(extraction.cleanedText, [&](std::string_view character) {
        if (next < extraction.characters.size() && character == extraction.characters[next]) ++next;
    });
    if (next != extraction.characters.size()) std::abort();

    // GBK as the character walk reads it: CP936's single-byte euro sign 0x80 is
    // walked as a lead byte there and would pair with the byte after it.
    if (corvane::isValidGbk(text) && text.find('\x80') == std::string::npos) {
        corvane::forEachCharacter(extraction.cleanedText, [](std::string_view character) {
            unsigned char first = static_cast<unsigned char>(character[0]);
            if (character.size() == 1 && (first < 0x20 || first == 0x7F)) std::abort();
        });
        corvane::ComboExtraction again = corvane::extractComboChars(extraction.cleanedText);
        if (again.characters != extraction.characters || again.cleanedText != extraction.cleanedText) std::abort();
    }

    corvane::CombinationConfirmation check = corvane::checkCombination(text);
    if (check.refusal.empty() != (check.extraction.characters.size() <= corvane::kMaxComboChars)) std::abort();
    return 0;
}
