/*
 * Drives the command-line tool through runCli and checks its exit status, standard output and
 * error text for the chart and balance commands. A computed result exits 0 with lines ending in a
 * plain newline. An impossible or uncovered time exits 1 with its message on err, and too few
 * arguments exit 2.
 */
#include <gtest/gtest.h>

#include "support/CliRunner.h"

using corvane::testing::runCli;

TEST(ChartCommand, PrintsTheChartLines)
{
    // The arguments after the command are year, month, day and hour; 2008-09-10 at 15 is the same
    // worked example the library tests use.
    auto result = runCli({"chart", "2008", "9", "10", "15"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "公历：2008年9月10日15时(星期三)\n"
              "农历：戊子年八月十一日申时\n"
              "春节：2月7日\n"
              "天运五行：火\n"
              "纳音：霹雳火  石榴木  桑柘木  石榴木\n"
              "八字：戊子  辛酉  癸丑  庚申\n"
              "五行：土水  金金  水土  金金 (五行缺木火)\n"
              "生肖：鼠\n\n");
}

TEST(ChartCommand, ReportsImpossibleTimesAndBadUsage)
{
    auto impossible = runCli({"chart", "2008", "2", "30", "0"});
    EXPECT_EQ(impossible.status, 1);
    EXPECT_EQ(impossible.out, "");
    EXPECT_EQ(impossible.err, "所选时间不存在\n");
    auto outside = runCli({"chart", "2049", "1", "1", "0"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(outside.err, "所选时间超出历法范围(1901年2月19日至2048年12月31日)\n");
    EXPECT_EQ(runCli({"chart", "2008", "9", "10"}).status, 2);
}

TEST(BalanceCommand, PrintsTheReportAndAnswersTheQuestion)
{
    auto result = runCli({"balance", "天", "地", "2008", "9", "10", "15"});
    EXPECT_EQ(result.status, 0);
    // rfind with position 0 can only match at the very start, so this checks a prefix of the
    // output.
    EXPECT_EQ(result.out.rfind("公司老板姓名:天地  (tian  di)\n", 0), 0u);
    EXPECT_NE(result.out.find("\n八字：戊子  辛酉  癸丑  庚申\n"), std::string::npos);
    EXPECT_NE(result.out.find("偏重的五行元素:金  缺少的五行元素:木\n\n公司取名用字建议:"), std::string::npos);

    // --yes answers the cleaning question ahead of time: the question still appears on err, the x
    // is dropped and the output equals the plain 天地 report.
    auto cleaned = runCli({"balance", "--yes", "天x", "地", "2008", "9", "10", "15"});
    EXPECT_NE(cleaned.err.find("'公司老板姓名'内含非中文字符'x',是否清除?"), std::string::npos);
    EXPECT_EQ(cleaned.out, result.out);
    // --no keeps the x, so it stays in the printed name.
    auto kept = runCli({"balance", "--no", "天x", "地", "2008", "9", "10", "15"});
    EXPECT_EQ(kept.out.rfind("公司老板姓名:天x地  (", 0), 0u);

    // An empty surname is refused with the name message even though the time is valid.
    EXPECT_EQ(runCli({"balance", "", "地", "2008", "9", "10", "15"}).err, "姓或名不可为空\n");
    EXPECT_EQ(runCli({"balance", "天", "地", "2008", "9", "31", "15"}).err, "所选时间不存在\n");
    // Giving only the year instead of all six balance arguments is a usage error with status 2.
    EXPECT_EQ(runCli({"balance", "天", "地", "2008"}).status, 2);
}
