#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/GbkConversion.h"
#include "support/CliRunner.h"

using corvane::testing::runCli;

TEST(CharsCommand, PrintsOneRowPerChineseCharacter)
{
    auto tsv = runCli({"chars", "--format", "tsv", "钟王a"});
    EXPECT_EQ(tsv.status, 0) << tsv.err;
    // 钟 alone is 鍾.
    EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n') + 1), "字\t简体笔画\t康熙笔画\t五行\t拼音\t繁体\t字典页\n");
    EXPECT_NE(tsv.out.find("\n钟\t9\t"), std::string::npos) << tsv.out;
    EXPECT_NE(tsv.out.find("\tzhong\t鍾\t"), std::string::npos) << tsv.out;
    EXPECT_NE(tsv.out.find("\n王\t4\t4\t"), std::string::npos) << tsv.out;
    EXPECT_NE(tsv.out.find("\twang\t王\t13280\n"), std::string::npos) << tsv.out;
    EXPECT_EQ(std::count(tsv.out.begin(), tsv.out.end(), '\n'), 3);
}

TEST(CharsCommand, WalksByCharactersAndNamesWhatIsNotChinese)
{
    struct Case {
        std::string text;
        std::string firstColumn;  // the rows' characters, one per line
        std::string leftOut;      // as the remark names them
    };
    const std::vector<Case> cases = {
        {"a明星", "明\n星\n", "\"a\""},  // no slice 餍 across a and 明
        {"abc", "", "\"a\", \"b\", \"c\""},
        {"明1星!", "明\n星\n", "\"1\", \"!\""},
        {"金木 山", "金\n木\n山\n", ""},  // a blank only separates
        {"‘美’", "‘\n美\n’\n", ""},     // marks of two high bytes are items, as in the query window
    };
    for (const Case& c : cases) {
        auto result = runCli({"chars", "--format", "tsv", c.text});
        EXPECT_EQ(result.status, 0) << c.text;
        std::string firstColumn;
        for (std::size_t line = result.out.find('\n') + 1; line < result.out.size(); line = result.out.find('\n', line) + 1)
            firstColumn += result.out.substr(line, result.out.find('\t', line) - line) + "\n";
        EXPECT_EQ(firstColumn, c.firstColumn) << c.text;
        if (c.leftOut.empty()) EXPECT_EQ(result.err, "") << c.text;
        else EXPECT_EQ(result.err, "corvane: not Chinese characters, no row for them: " + c.leftOut + "\n") << c.text;
    }
}

TEST(CharsCommand, JsonHasNumbersAndEmptyPages)
{
    auto json = runCli({"chars", "--format", "json", "天"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"康熙笔画\": 4,"), std::string::npos) << json.out;
    // 〇 is a character the tables do not know.
    auto noPage = runCli({"chars", "--format", "json", "〇"});
    EXPECT_EQ(noPage.status, 0);
    EXPECT_NE(noPage.out.find("\"简体笔画\": -1, \"康熙笔画\": 0, \"五行\": \"未\""), std::string::npos) << noPage.out;
    EXPECT_NE(noPage.out.find("\"字典页\": \"\"}"), std::string::npos) << noPage.out;
}

TEST(CharsCommand, WantsExactlyOneText)
{
    EXPECT_EQ(runCli({"chars"}).status, 2);
    EXPECT_EQ(runCli({"chars", "天", "地"}).status, 2);
    auto empty = runCli({"chars", "--format", "tsv", ""});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(std::count(empty.out.begin(), empty.out.end(), '\n'), 1);
}

namespace {

// The Unicode code point of one GBK character, as the program decodes it.
char32_t codePointOf(const std::string& gbkCharacter)
{
    const std::string utf8 = corvane::gbkToUtf8(gbkCharacter);
    char32_t value = static_cast<unsigned char>(utf8[0]) & 0x0F;
    for (std::size_t i = 1; i < utf8.size(); ++i) value = value << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return utf8.size() == 3 ? value : 0;
}

// Equal GBK texts; a failure shows both around the first difference, as UTF-8.
::testing::AssertionResult sameGbkText(const std::string& actual, const std::string& expected)
{
    if (actual == expected) return ::testing::AssertionSuccess();
    auto at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin());
    std::size_t from = at > 40 ? at - 40 : 0;
    return ::testing::AssertionFailure() << "first difference at byte " << at << ":\n  actual:   "
                                         << corvane::gbkToUtf8(actual.substr(from, 80)) << "\n  expected: "
                                         << corvane::gbkToUtf8(expected.substr(from, 80));
}

}  // namespace

TEST(CharsCommand, GivesEveryGbkHanziARowWhateverItsTrailByte)
{
    // Hanzi with a trail byte below 0x81: 丂 81 40, 羭 C1 7C, 乀 81 54 and 亐 81 80.
    auto low = runCli({"chars", "--format", "tsv", "丂羭乀亐"});
    EXPECT_EQ(low.err, "");
    for (const char* character : {"\n丂\t", "\n羭\t", "\n乀\t", "\n亐\t"})
        EXPECT_NE(low.out.find(character), std::string::npos) << character;

    // Every GBK code, lead and trail byte alike: a hanzi (a CJK unified or
    // compatibility ideograph) gets a row, so does a mark of two high bytes as
    // in the character query; the other double-byte characters (ˊ is A8 40) are named.
    std::string text, expectedRows, expectedNamed;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!corvane::isGbkPair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))) continue;
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            const char32_t code = codePointOf(character);
            const bool hanzi = (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF);
            text += character;
            if (hanzi || trail >= 0x81) expectedRows += character + "\n";
            else expectedNamed += (expectedNamed.empty() ? "\"" : ", \"") + character + "\"";
        }
    }
    auto result = runCli({"chars", "--encoding", "gbk", "--format", "tsv", text});
    ASSERT_EQ(result.status, 0) << corvane::gbkToUtf8(result.err.substr(0, 200));
    std::string rows;
    for (std::size_t line = result.out.find('\n') + 1; line < result.out.size(); line = result.out.find('\n', line) + 1)
        rows += result.out.substr(line, result.out.find('\t', line) - line) + "\n";
    EXPECT_TRUE(sameGbkText(rows, expectedRows));
    EXPECT_TRUE(sameGbkText(result.err, "corvane: not Chinese characters, no row for them: " + expectedNamed + "\n"));

}
