#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
