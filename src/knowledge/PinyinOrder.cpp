#include "knowledge/PinyinOrder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "knowledge/CharacterLookups.h"
#include "text/TextOperations.h"

namespace corvane {
namespace {

// Places 0 to 255 are single bytes (a lone lead byte at the end of a text among them).
constexpr std::uint16_t kFirstDoubleBytePlace = 256;

// One place per double-byte code, indexed by (lead << 8 | trail) - 0x8000.
using DoubleBytePlaces = std::array<std::uint16_t, 0x8000>;

std::unique_ptr<DoubleBytePlaces> buildPlaces()
{
    struct Reading {
        std::string pinyin;
        unsigned code;
    };
    std::vector<Reading> readings;
    readings.reserve(6763);
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const char character[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string pinyin = pinyinOf(std::string_view(character, 2));
            if (!pinyin.empty()) readings.push_back({std::move(pinyin), lead << 8 | trail});
        }
    }
    std::sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
        return a.pinyin != b.pinyin ? a.pinyin < b.pinyin : a.code < b.code;
    });
    auto places = std::make_unique<DoubleBytePlaces>();
    std::array<bool, 0x8000> read{};
    std::uint16_t next = kFirstDoubleBytePlace;
    for (const Reading& reading : readings) {
        (*places)[reading.code - 0x8000] = next++;
        read[reading.code - 0x8000] = true;
    }
    for (unsigned code = 0; code < 0x8000; ++code)
        if (!read[code]) (*places)[code] = next++;
    return places;
}

const DoubleBytePlaces& doubleBytePlaces()
{
    // Never freed: abandoned workers may still sort while the program exits.
    static const DoubleBytePlaces* const places = buildPlaces().release();
    return *places;
}

std::uint16_t placeAt(std::string_view text, std::size_t at, std::size_t length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length < 2) return lead;
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    return doubleBytePlaces()[(static_cast<unsigned>(lead) << 8 | trail) - 0x8000];
}

}  // namespace

std::uint16_t pinyinOrderOf(std::string_view character)
{
    if (character.empty()) return 0;
    return placeAt(character, 0, characterLengthAt(character, 0));
}

void appendPinyinOrder(std::string_view text, std::vector<std::uint16_t>& places)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLengthAt(text, at);
        places.push_back(placeAt(text, at, length));
        at += length;
    }
}

int comparePinyinOrder(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const std::size_t lengthA = characterLengthAt(a, i);
        const std::size_t lengthB = characterLengthAt(b, j);
        const int placeA = placeAt(a, i, lengthA);
        const int placeB = placeAt(b, j, lengthB);
        if (placeA != placeB) return placeA - placeB;
        i += lengthA;
        j += lengthB;
    }
    return (i < a.size()) - (j < b.size());
}

}  // namespace corvane
