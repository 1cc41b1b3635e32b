#include "naming/NamingTables.h"

#include "text/EmbeddedText.h"

// "字|dao3|dao4" lines: every reading of a GB2312 hanzi with its tone.
CORVANE_DECLARE_EMBEDDED(corvaneNaming_ReadingTones)
// "word|group|dao3 bi4" lines.
CORVANE_DECLARE_EMBEDDED(corvaneNaming_OminousWordTable)
// "字|group" lines.
CORVANE_DECLARE_EMBEDDED(corvaneNaming_NegativeCharacterTable)
// "字|guess" lines.
CORVANE_DECLARE_EMBEDDED(corvaneNaming_MisreadCharacterTable)
// One word a line.
CORVANE_DECLARE_EMBEDDED(corvaneNaming_CommonWordTable)

namespace corvane::naming {
namespace {

constexpr std::string_view kInitials[] = {"zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g",
                                          "k",  "h",  "j",  "q", "x", "r", "z", "c", "s", "y", "w"};

// Calls visit(line) for each CR LF line of an embedded table.
template <typename Visit>
void forEachLine(std::string_view table, Visit&& visit)
{
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find("\r\n", start);
        if (end == std::string_view::npos) end = table.size();
        if (end > start) visit(table.substr(start, end - start));
        start = end + 2;
    }
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::uint16_t codeAt(std::string_view text)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(text[0]) << 8 | static_cast<unsigned char>(text[1]));
}

// "dao3" as "dao" and 3; a reading without a digit has tone 0 (unknown).
std::pair<std::string_view, std::uint8_t> splitTone(std::string_view reading)
{
    if (!reading.empty() && reading.back() >= '1' && reading.back() <= '5') {
        return {reading.substr(0, reading.size() - 1), static_cast<std::uint8_t>(reading.back() - '0')};
    }
    return {reading, 0};
}

}  // namespace

std::uint16_t NamingTables::syllableNumber(std::string_view text)
{
    auto found = m_syllableNumbers.find(std::string(text));
    if (found != m_syllableNumbers.end()) return found->second;
    auto number = static_cast<std::uint16_t>(m_syllables.size());
    m_syllables.emplace_back(text);
    m_syllableNumbers.emplace(std::string(text), number);
    std::size_t initial = 0;
    for (std::string_view candidate : kInitials) {
        if (text.size() > candidate.size() && text.substr(0, candidate.size()) == candidate) {
            initial = candidate.size();
            break;
        }
    }
    m_initialLengths.push_back(initial);
    return number;
}

std::uint64_t NamingTables::key(const std::uint16_t* syllables, std::size_t count)
{
    // 12 bits a syllable (there are about 410) and the count: unique for up to 4 syllables.
    std::uint64_t packed = count;
    for (std::size_t i = 0; i < count; ++i) packed = packed << 12 | syllables[i];
    return packed;
}

NamingTables::NamingTables()
{
    forEachLine(CORVANE_EMBEDDED_TEXT(corvaneNaming_ReadingTones), [&](std::string_view line) {
        if (line.size() < 3 || line[2] != '|') return;
        CharacterReadings& entry = m_readings[codeAt(line)];
        for (std::string_view field : split(line.substr(3), '|')) {
            auto [plain, tone] = splitTone(field);
            if (plain.empty()) continue;
            std::uint16_t syllable = syllableNumber(plain);
            if (entry.readings.empty()) entry.firstTone = tone;
            Reading* reading = nullptr;
            for (Reading& held : entry.readings) {
                if (held.syllable == syllable) reading = &held;
            }
            if (!reading) reading = &entry.readings.emplace_back(Reading{syllable, 0});
            reading->tones = static_cast<std::uint8_t>(reading->tones | (1u << tone));
        }
    });

    forEachLine(CORVANE_EMBEDDED_TEXT(corvaneNaming_OminousWordTable), [&](std::string_view line) {
        std::vector<std::string_view> fields = split(line, '|');
        if (fields.size() != 3) return;
        std::vector<std::string_view> readings = split(fields[2], ' ');
        if (readings.size() * 2 != fields[0].size()) return;
        OminousWord word{std::string(fields[0]), std::string(fields[1]), {}};
        std::vector<std::uint16_t> syllables;
        for (std::string_view reading : readings) {
            auto [plain, tone] = splitTone(reading);
            syllables.push_back(syllableNumber(plain));
            word.tones.push_back(tone);
        }
        auto index = static_cast<std::uint32_t>(m_words.size());
        m_words.push_back(std::move(word));
        m_wordsBySound[key(syllables.data(), syllables.size())].push_back(index);
        for (std::size_t length = 1; length < syllables.size(); ++length) m_wordStarts.insert(key(syllables.data(), length));
    });
    for (std::uint32_t index = 0; index < m_words.size(); ++index) m_wordsByText.emplace(m_words[index].word, index);

    forEachLine(CORVANE_EMBEDDED_TEXT(corvaneNaming_NegativeCharacterTable), [&](std::string_view line) {
        if (line.size() < 3 || line[2] != '|') return;
        std::string_view group = line.substr(3);
        std::size_t number = 0;
        while (number < m_negativeGroups.size() && m_negativeGroups[number] != group) ++number;
        if (number == m_negativeGroups.size()) m_negativeGroups.emplace_back(group);
        m_negative[codeAt(line)] = static_cast<std::uint8_t>(number + 1);
    });

    forEachLine(CORVANE_EMBEDDED_TEXT(corvaneNaming_MisreadCharacterTable), [&](std::string_view line) {
        if (line.size() > 3 && line[2] == '|') m_guessed.emplace(codeAt(line), std::string(line.substr(3)));
    });

    std::string_view common = CORVANE_EMBEDDED_TEXT(corvaneNaming_CommonWordTable);
    m_commonWords.reserve(common.size() / 7);
    forEachLine(common, [&](std::string_view line) { m_commonWords.insert(line); });
}

const CharacterReadings* NamingTables::readingsOf(std::uint16_t code) const
{
    auto found = m_readings.find(code);
    return found == m_readings.end() ? nullptr : &found->second;
}

std::string_view NamingTables::initialOf(std::uint16_t syllable) const
{
    return std::string_view(m_syllables[syllable]).substr(0, m_initialLengths[syllable]);
}

std::string_view NamingTables::finalOf(std::uint16_t syllable) const
{
    return std::string_view(m_syllables[syllable]).substr(m_initialLengths[syllable]);
}

const std::vector<std::uint32_t>* NamingTables::wordsReadAs(const std::uint16_t* syllables, std::size_t count) const
{
    auto found = m_wordsBySound.find(key(syllables, count));
    return found == m_wordsBySound.end() ? nullptr : &found->second;
}

bool NamingTables::startsSomeWord(const std::uint16_t* syllables, std::size_t count) const
{
    return m_wordStarts.count(key(syllables, count)) != 0;
}

const OminousWord* NamingTables::wordWritten(std::string_view text) const
{
    auto found = m_wordsByText.find(text);
    return found == m_wordsByText.end() ? nullptr : &m_words[found->second];
}

std::string_view NamingTables::negativeGroupOf(std::uint16_t code) const
{
    std::uint8_t number = m_negative[code];
    return number == 0 ? std::string_view() : std::string_view(m_negativeGroups[number - 1u]);
}

std::string_view NamingTables::guessedReadingOf(std::uint16_t code) const
{
    auto found = m_guessed.find(code);
    return found == m_guessed.end() ? std::string_view() : std::string_view(found->second);
}

const NamingTables& namingTables()
{
    // Never freed: abandoned workers may still ask while the program exits.
    static const NamingTables* const tables = new NamingTables();
    return *tables;
}

}  // namespace corvane::naming
