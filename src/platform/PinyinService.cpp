#include "platform/PinyinService.h"

#include <array>
#include <memory>
#include <vector>

#include "text/EmbeddedText.h"

// Lines of character "|" initial "|" final, up to three readings, CR LF; reading 1 first.
CORVANE_DECLARE_EMBEDDED(corvanePinyinTable)

namespace corvane {
namespace {

constexpr int kReadingCount = 3;
constexpr std::size_t kHanziCount = 6768;

using Readings = std::array<std::string, kReadingCount>;

// Position of a GB2312 level-1/2 hanzi in code order, or -1.
long hanziIndex(std::string_view character)
{
    if (character.size() < 2) return -1;
    unsigned lead = static_cast<unsigned char>(character[0]);
    unsigned trail = static_cast<unsigned char>(character[1]);
    if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return -1;
    return static_cast<long>((lead - 0xB0) * 94 + (trail - 0xA1));
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

std::unique_ptr<std::vector<Readings>> buildReadings(std::string_view table)
{
    auto readings = std::make_unique<std::vector<Readings>>(kHanziCount);
    std::vector<bool> seen(kHanziCount);
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find("\r\n", start);
        if (end == std::string_view::npos) end = table.size();
        std::string_view line = table.substr(start, end - start);
        start = end + 2;
        // The key is a GB2312 hanzi, whose bytes are never "|"; the fields after it are ASCII.
        long index = hanziIndex(line);
        if (index < 0 || line.size() < 3 || line[2] != '|' || seen[index]) continue;
        seen[index] = true;
        std::vector<std::string_view> fields = splitFields(line.substr(3));
        for (std::size_t reading = 0; reading < kReadingCount && 2 * reading + 1 < fields.size(); ++reading) {
            (*readings)[index][reading] = std::string(fields[2 * reading]) + std::string(fields[2 * reading + 1]);
        }
    }
    return readings;
}

const std::vector<Readings>& allReadings()
{
    // Never freed: abandoned workers may still ask while the program exits.
    static const std::vector<Readings>* const readings = buildReadings(CORVANE_EMBEDDED_TEXT(corvanePinyinTable)).release();
    return *readings;
}

}  // namespace

std::string pinyinReading(std::string_view character, int number)
{
    long index = hanziIndex(character);
    if (index < 0 || number < 1 || number > kReadingCount) return {};
    return allReadings()[static_cast<std::size_t>(index)][static_cast<std::size_t>(number - 1)];
}

}  // namespace corvane
