#include <gtest/gtest.h>

#include "text/CharacterSets.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"

using namespace corvane;

namespace {

// GBK bytes of the characters used below (the source file itself is UTF-8).
const std::string kDong = "\x96\x7C";     // 東: trail byte is "|"
const std::string kShi = "\x96\x7B";      // 杮: trail byte is "{"
const std::string kXian = "\x96\x7D";     // 杴: trail byte is "}"
const std::string kShang = "\x81\x41";    // 丄: trail byte is "A"
const std::string kA = "\xB0\xA1";        // 啊
const std::string kE = "\xB0\xA2";        // 阿
const std::string kMing = "\xC3\xF7";     // 明
const std::string kXing = "\xD0\xC7";     // 星
const std::string kTick = "\xA1\xCC";     // √

struct FindCase {
    const char* name;
    std::string text;
    std::string key;
    long first;
    long last;
};

}  // namespace

TEST(TextOperations, FindsOnlyOnCharacterBoundaries)
{
    const std::vector<FindCase> cases = {
        {"plain ascii", "abcabc", "bc", 2, 5},
        {"absent", "abc", "x", -1, -1},
        {"separator after a trail byte of |", kTick + kDong + "|8|", "|", 5, 7},
        {"trail byte of { is no brace", kShi + "{3}", "{", 3, 3},
        {"trail byte of } is no brace", kXian + "}", "}", 3, 3},
        {"trail byte never starts a match", "\xB0\xA1\xA2", "\xA1\xA2", -1, -1},
        {"key spanning two characters", kA + kE + kA + kE, "\xA1\xB0", -1, -1},
        {"two-character key", kMing + kXing + kMing + kXing, kMing + kXing, 1, 5},
        {"key is a whole 東", "x" + kDong + kDong, kDong, 2, 4},
        {"trailing odd byte", "ab\xB0", "\xB0", 3, 3},
        {"key longer than text", "ab", "abc", -1, -1},
        {"empty key in text", "abc", "", 1, 3},
        {"empty key in empty text", "", "", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findText(c.text, c.key), c.first) << c.name;
        EXPECT_EQ(findLastText(c.text, c.key), c.last) << c.name;
    }
}

TEST(TextOperations, FindHonoursStartPosition)
{
    EXPECT_EQ(findText("abcabc", "a", 2), 4);
    EXPECT_EQ(findText("abc", "a", 4), -1);
    EXPECT_EQ(findText("abc", "a", 0), -1);
}

TEST(TextOperations, NoCaseFoldsOnlySingleByteLetters)
{
    EXPECT_EQ(findTextNoCase("xSu", "su"), 2);
    EXPECT_EQ(findText("xSu", "su"), -1);
    // 丄 ends in the byte "A": a key "a" must not find it, nor 丄 with a folded trail.
    EXPECT_EQ(findTextNoCase(kShang, "a"), -1);
    EXPECT_EQ(findTextNoCase(kShang, "\x81" "a"), -1);
    EXPECT_EQ(findTextNoCase(kShang + "A", "a"), 3);
}

TEST(TextOperations, BeforeAndAfter)
{
    const std::string row = kTick + kDong + "|" + kDong + "|8|";
    EXPECT_EQ(textBefore(row, "|"), kTick + kDong);
    EXPECT_EQ(textAfter(row, kTick + kDong + "|"), kDong + "|8|");
    EXPECT_EQ(textBefore("abc", "x"), "");
    EXPECT_EQ(textAfter("abc", "x"), "");
    EXPECT_EQ(textAfter("abc", "c"), "");
}

TEST(TextOperations, ReadNumberField)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {" 8", 8}, {"8 ", 8}, {"8\r\n", 8}, {"\r\n 12|", 12}, {"", 0}, {"x1", 0},
        {"  ", 0}, {"-1", -1}, {"25725", 25725}, {"99999999999999", 2147483647}, {"1 2", 1},
    };
    for (const auto& [field, value] : cases) EXPECT_EQ(readNumberField(field), value) << "field [" << field << "]";
}

TEST(TextOperations, ReplaceAndDeleteAreCharacterAligned)
{
    // The byte pair A1 B0 spans 啊|阿 and must survive.
    EXPECT_EQ(deleteAllText(kA + kE, "\xA1\xB0"), kA + kE);
    EXPECT_EQ(replaceAllText("a|b|c", "|", "/"), "a/b/c");
    EXPECT_EQ(replaceAllText(kDong + "|", "|", "/"), kDong + "/");
    EXPECT_EQ(replaceAllText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceAllText("abc", "", "x"), "abc");
    EXPECT_EQ(deleteAllTextNoCase("SuSU" + kMing, "su"), kMing);
    EXPECT_EQ(deleteAllText("ab\xB0", "\xB0"), "ab");
}

TEST(TextOperations, CharacterSetsCleanAndReport)
{
    EXPECT_EQ(NonChineseSet.size(), 56u);
    EXPECT_EQ(NameRemovalSet.size(), 57u);
    // Su州: the question lists s and u in the set's order, lower case.
    const std::string zhou = "\xD6\xDD";
    EXPECT_EQ(charactersPresent("Su" + zhou, NonChineseSet), "su");
    EXPECT_EQ(deleteCharactersOf("Su" + zhou, NonChineseSet), zhou);
    // The underscore is not in the set; 東 with its "|" trail byte is untouched.
    EXPECT_EQ(deleteCharactersOf("_" + kDong + "|", NonChineseSet), "_" + kDong);
    EXPECT_EQ(charactersPresent(kDong, NonChineseSet), "");
    // Full-width space (A1 A1) is a member of SpaceSet, the bytes A1 A1 inside 啊啊 are not.
    EXPECT_EQ(deleteCharactersOf(" \xA1\xA1" + kMing, SpaceSet), kMing);
    EXPECT_EQ(deleteCharactersOf("\xB0\xA1\xA1\xA1", SpaceSet), "\xB0\xA1");
}

TEST(TextSlices, WalksTwoBytesAtATime)
{
    std::vector<std::string> slices;
    forEachSlice("a" + kMing + kXing, [&](std::string_view s) { slices.emplace_back(s); });
    // A leading single byte shifts every slice; the trailing odd byte is not visited.
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0], "a\xC3");
    EXPECT_EQ(slices[1], "\xF7\xD0");
    EXPECT_EQ(sliceCount("abc"), 1u);
    EXPECT_EQ(sliceAt(kMing + kXing, 2), kXing);
    EXPECT_EQ(sliceAt(kMing, 2), "");

    std::vector<std::string> characters;
    forEachCharacter("a" + kMing + "\xB0", [&](std::string_view c) { characters.emplace_back(c); });
    EXPECT_EQ(characters, (std::vector<std::string>{"a", kMing, "\xB0"}));
    EXPECT_TRUE(hasSingleByteCharacter(kMing + "_"));
    EXPECT_FALSE(hasSingleByteCharacter(kDong + kMing));
}
