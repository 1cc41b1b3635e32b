#pragma once
// The tables of the sound-and-meaning check, built once from data/naming/ (GBK)
// and read by any thread; never freed. Readings are held as syllable numbers so
// that the homophone search is a walk over an index, not a scan of the lexicon.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvane::naming {

// One toneless reading of a character and the tones it is read with (bit t for tone t, 1-5).
struct Reading {
    std::uint16_t syllable = 0;  // number of the toneless syllable
    std::uint8_t tones = 0;
};

struct CharacterReadings {
    std::vector<Reading> readings;  // in our pinyin table's order, the customary one first
    std::uint8_t firstTone = 0;     // the tone of the customary reading (0 when unknown)
};

struct OminousWord {
    std::string word;   // GBK
    std::string group;  // GBK, the list's section
    std::vector<std::uint8_t> tones;  // one per character
};

class NamingTables {
public:
    NamingTables();

    // Null for a character without a reading in our pinyin table.
    const CharacterReadings* readingsOf(std::uint16_t code) const;
    std::string_view syllableText(std::uint16_t syllable) const { return m_syllables[syllable]; }
    // The initial and final of a toneless syllable ("zh"+"ong", ""+"ai").
    std::string_view initialOf(std::uint16_t syllable) const;
    std::string_view finalOf(std::uint16_t syllable) const;

    // Lexicon words read as this syllable sequence (2 to 4 syllables); null when none.
    const std::vector<std::uint32_t>* wordsReadAs(const std::uint16_t* syllables, std::size_t count) const;
    // Whether some lexicon word starts with this syllable sequence (1 to 3 syllables).
    bool startsSomeWord(const std::uint16_t* syllables, std::size_t count) const;
    const OminousWord& word(std::uint32_t index) const { return m_words[index]; }
    // The lexicon word written exactly so, or null.
    const OminousWord* wordWritten(std::string_view text) const;

    // The group of a character of negative meaning, empty for others.
    std::string_view negativeGroupOf(std::uint16_t code) const;
    // The reading people guess for a misread character, empty for others.
    std::string_view guessedReadingOf(std::uint16_t code) const;
    bool isCommonWord(std::string_view text) const { return m_commonWords.count(text) != 0; }

private:
    static std::uint64_t key(const std::uint16_t* syllables, std::size_t count);
    std::uint16_t syllableNumber(std::string_view text);

    std::vector<std::string> m_syllables;
    std::unordered_map<std::string, std::uint16_t> m_syllableNumbers;
    std::vector<std::size_t> m_initialLengths;
    std::unordered_map<std::uint16_t, CharacterReadings> m_readings;
    std::vector<OminousWord> m_words;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_wordsBySound;
    std::unordered_set<std::uint64_t> m_wordStarts;
    std::unordered_map<std::string_view, std::uint32_t> m_wordsByText;
    std::array<std::uint8_t, 65536> m_negative{};  // group number + 1
    std::vector<std::string> m_negativeGroups;
    std::unordered_map<std::uint16_t, std::string> m_guessed;
    std::unordered_set<std::string_view> m_commonWords;  // views into the embedded table
};

const NamingTables& namingTables();

}  // namespace corvane::naming
