#include <gtest/gtest.h>

#include <algorithm>

#include "support/CliRunner.h"

using corvane::testing::runCli;

TEST(CharsCommand, PrintsOneRowPerTwoByteSlice)
{
    auto tsv = runCli({"chars", "--format", "tsv", "钟王a"});
    EXPECT_EQ(tsv.status, 0) << tsv.err;
    // 钟 alone is 鍾; the trailing single byte is not visited.
    EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n') + 1), "字\t简体笔画\t康熙笔画\t五行\t拼音\t繁体\t字典页\n");
    EXPECT_NE(tsv.out.find("\n钟\t9\t"), std::string::npos) << tsv.out;
    EXPECT_NE(tsv.out.find("\tzhong\t鍾\t"), std::string::npos) << tsv.out;
    EXPECT_NE(tsv.out.find("\n王\t4\t4\t"), std::string::npos) << tsv.out;
    EXPECT_NE(tsv.out.find("\twang\t王\t13280\n"), std::string::npos) << tsv.out;
    EXPECT_EQ(std::count(tsv.out.begin(), tsv.out.end(), '\n'), 3);
}

TEST(CharsCommand, JsonHasNumbersAndEmptyPages)
{
    auto json = runCli({"chars", "--format", "json", "天"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"康熙笔画\": 4,"), std::string::npos) << json.out;
    auto noPage = runCli({"chars", "--format", "json", "ab"});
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
