/*
 * Runs the rate command end to end through runCli and checks its output: the exact TSV table for
 * several bodies, and fragments of the JSON output when a prefix and an empty suffix are given.
 */
#include <gtest/gtest.h>

#include "support/CliRunner.h"

using corvane::testing::runCli;

// The three that sound like something are flagged with the word, the other two pass.
TEST(RateCommand, FlagsTheHomophonesAndPassesTheCleanNames)
{
    auto result = runCli({"rate", "范统", "倒闭", "道碧", "美达", "华新", "--format", "tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Each finding gets its own row, repeating the body, recommendation and score, while a body
    // with no findings gets a single row with empty weight and value columns.
    EXPECT_EQ(result.out,
              "主体\t推荐\t评分\t轻重\t分值\t理由\n"
              "范统\t9\t100\t否决\t\t谐音'饭桶'，属辱骂\n"
              "倒闭\t6\t100\t否决\t\t含不祥词语'倒闭'，属失败与亏损\n"
              "倒闭\t6\t100\t扣分\t-35\t'倒'字义不吉，属失败与亏损\n"
              "道碧\t61\t100\t扣分\t-35\t谐音'倒闭'（声调不同），属失败与亏损\n"
              "道碧\t61\t100\t扣分\t-4\t笔画较多（简体共26画），书写费时\n"
              "美达\t85\t98\t\t\t未发现问题\n"
              "华新\t100\t100\t\t\t未发现问题\n");
}

TEST(RateCommand, ReadsTheBodyWithTheGivenPrefixAndSuffix)
{
    auto json = runCli({"rate", "伟达", "--prefix", "德阳", "--suffix", "", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"推荐\": 8, "), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("与前缀连读谐音'阳痿'"), std::string::npos) << json.out;
    // With no body given, the command exits with status 2.
    EXPECT_EQ(runCli({"rate"}).status, 2);
}
