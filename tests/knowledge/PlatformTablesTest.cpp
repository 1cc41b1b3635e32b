// The two platform stand-ins answer every line of the tables they are built on.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/GbkConversion.h"
#include "platform/PinyinService.h"
#include "platform/TraditionalConversion.h"

namespace corvane {
namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

// Reads the whole file in binary mode so the CR LF line ends reach the parsers unchanged; a file
// that cannot be opened gives an empty string, which the non-empty checks then reject.
std::string readDataFile(const std::string& name)
{
    std::ifstream file(std::string(CORVANE_SOURCE_DIR) + "/data/knowledge/" + name, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Splits on CR LF only, so a bare LF stays inside a line; text after the last CR LF becomes a
// final line, and a closing CR LF adds no empty line, so ab CR LF cd CR LF gives ab and cd.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(TraditionalConversion, MapsEveryTableLineAndKeepsLength)
{
    std::vector<std::string> lines = linesOf(readDataFile("TraditionalCharacterTable.txt"));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // Each line is the two-byte simplified character followed by its two-byte traditional
        // form.
        ASSERT_EQ(line.size(), 4u);
        EXPECT_EQ(mapToTraditionalChinese(line.substr(0, 2)), line.substr(2)) << gbkToUtf8(line);
    }
    EXPECT_EQ(mapToTraditionalChinese(gbk("钟")), gbk("鐘"));
    EXPECT_EQ(mapToTraditionalChinese(gbk("轩东")), gbk("軒東"));
    // Characters without a mapping and ASCII bytes pass through unchanged, as does a lone byte.
    EXPECT_EQ(mapToTraditionalChinese(gbk("軒a")), gbk("軒a"));
    EXPECT_EQ(mapToTraditionalChinese("\xB6"), "\xB6");
    // Every code of the GB2312 hanzi block must map to exactly two bytes, and valid GBK must map
    // to valid GBK.
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            std::string mapped = mapToTraditionalChinese(character);
            ASSERT_EQ(mapped.size(), 2u);
            if (isValidGbk(character)) {
                ASSERT_TRUE(isValidGbk(mapped)) << gbkToUtf8(character);
            }
        }
    }
}

TEST(PinyinService, AnswersEveryReadingOfTheTable)
{
    std::vector<std::string> lines = linesOf(readDataFile("PinyinTable.txt"));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        // Skips the two-byte character and its bar; the rest alternates initial and final fields.
        std::istringstream parts(line.substr(3));
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
        // getline yields no field after a closing bar, so the empty field is restored to keep
        // initials and finals paired.
        if (line.back() == '|') fields.push_back("");
        std::string character = line.substr(0, 2);
        for (int reading = 1; reading <= 3; ++reading) {
            // Reading n joins fields 2(n-1) and 2n-1: for zh|ong, reading 1 is zhong, and reading
            // 2, with no fields, must be empty.
            std::size_t i = static_cast<std::size_t>(2 * (reading - 1));
            std::string expected = i + 1 < fields.size() ? fields[i] + fields[i + 1] : "";
            ASSERT_EQ(pinyinReading(character, reading), expected) << gbkToUtf8(line) << " " << reading;
        }
        ASSERT_FALSE(pinyinReading(character).empty()) << gbkToUtf8(line);
        ASSERT_EQ(pinyinReading(character).find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << gbkToUtf8(line);
    }
    EXPECT_EQ(pinyinReading(gbk("中")), "zhong");
    // A two-byte code whose second byte is below 0xA1 lies outside the table's GB2312 range and
    // gets no reading.
    EXPECT_EQ(pinyinReading("\xE6\x52"), "");
}

}  // namespace
}  // namespace corvane
