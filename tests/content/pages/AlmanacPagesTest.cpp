#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "content/pages/AlmanacData.h"
#include "content/pages/ContentPages.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

std::vector<std::string> splitBar(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

std::string joined(const std::vector<std::string_view>& names)
{
    std::string text;
    for (auto name : names) text += (text.empty() ? "" : " ") + std::string(name);
    return text;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

// Sample days written by tools/calendar/almanac.js straight from lunar-javascript:
// solar term, festivals and 宜/忌 must come out the same.
TEST(AlmanacData, MatchesTheSampleDays)
{
    std::ifstream in(CORVANE_SOURCE_DIR "/tests/content/pages/almanac-samples.txt", std::ios::binary);
    int checked = 0, failures = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto f = splitBar(gbkToUtf8(line));
        ASSERT_EQ(f.size(), 5u) << line;
        CalendarDate date{std::stoi(f[0].substr(0, 4)), std::stoi(f[0].substr(5, 2)), std::stoi(f[0].substr(8, 2))};
        AlmanacDay day = almanacDays(date, 1).front();
        ++checked;
        bool same = day.covered && gbkToUtf8(day.solarTerm) == f[1] && gbkToUtf8(joined(day.festivals)) == f[2] &&
                    gbkToUtf8(day.yi) == f[3] && gbkToUtf8(day.ji) == f[4];
        if (!same && ++failures <= 10) {
            ADD_FAILURE() << f[0] << ": got " << gbkToUtf8(day.solarTerm) << "|" << gbkToUtf8(joined(day.festivals))
                          << "|" << gbkToUtf8(day.yi) << "|" << gbkToUtf8(day.ji) << "\n expected " << line;
        }
    }
    EXPECT_GT(checked, 250);
    EXPECT_EQ(failures, 0);
}

TEST(AlmanacData, GivesLunarDateAndPillarsOfADay)
{
    AlmanacDay day = almanacDays({2026, 9, 5}, 1).front();
    EXPECT_EQ(gbkToUtf8(day.lunarMonth + day.lunarDay), "七月廿四");
    EXPECT_EQ(gbkToUtf8(day.yearPillar + day.monthPillar + day.dayPillar), "丙午丙申壬午");
    EXPECT_EQ(day.weekday, 6);
    // The month pillar turns on the day of its 节 (白露, 2026-09-07), whatever the hour.
    EXPECT_EQ(gbkToUtf8(almanacDays({2026, 9, 7}, 1).front().monthPillar), "丁酉");
    // 除夕 is the last day of the lunar year, 29th or 30th.
    EXPECT_EQ(gbkToUtf8(joined(almanacDays({2026, 2, 16}, 1).front().festivals)), "除夕");
    AlmanacDay outside = almanacDays({1901, 1, 10}, 1).front();
    EXPECT_FALSE(outside.covered);
    EXPECT_EQ(gbkToUtf8(outside.solarTerm), "");
}

TEST(TodayPage, TheKey9Yue5RiShowsThatDay)
{
    // The key arrives as GBK from our own requests and as UTF-8 from a URL the web view encoded.
    for (const std::string& key : {gbk("9月5日"), std::string("9月5日")}) {
        std::string page = gbkToUtf8(todayPage(key, {2026, 9, 5}));
        for (const char* expected : {"charset=gb2312", "<title>历史上的今天9月5日</title>", "中华慈善日", "2026年9月5日 星期六",
                                     "农历七月廿四", "丙午年 丙申月 壬午日"}) {
            EXPECT_TRUE(contains(page, expected)) << expected;
        }
    }
    std::string teachers = gbkToUtf8(todayPage(gbk("09月10日"), {2026, 1, 1}));
    EXPECT_TRUE(contains(teachers, "教师节"));
    std::string term = gbkToUtf8(todayPage(gbk("9月7日"), {2026, 3, 1}));
    EXPECT_TRUE(contains(term, "<th>节气</th><td>白露</td>"));
    std::string midAutumn = gbkToUtf8(todayPage(gbk("9月25日"), {2026, 3, 1}));
    EXPECT_TRUE(contains(midAutumn, "中秋节"));
    std::string leapDay = gbkToUtf8(todayPage(gbk("2月29日"), {2026, 3, 1}));
    EXPECT_TRUE(contains(leapDay, "2026年不是闰年，没有这一天"));
}

TEST(TodayPage, OddKeysGetAPageSayingTheDateWasNotUnderstood)
{
    const std::string odd[] = {"", gbk("13月1日"), gbk("2月30日"), gbk("0月5日"), gbk("9月5"), gbk("9月5日x"),
                               gbk("123月5日"), "../../etc/passwd", std::string(1024, 'A'), gbk("9月5日") + '\0',
                               "%00", "\x81", "\xFF\xFE", "<script>alert(1)</script>", gbk("九月五日")};
    for (const auto& key : odd) {
        std::string page = todayPage(key, {2026, 9, 5});
        EXPECT_TRUE(contains(gbkToUtf8(page), "无法识别的日期")) << key;
        EXPECT_FALSE(contains(page, "<script>")) << key;
        EXPECT_LT(page.size(), 2048u) << key;
    }
}

TEST(AuspiciousDaysPage, ListsTheOpeningDaysOfTheNextTwelveMonths)
{
    std::string page = gbkToUtf8(auspiciousDaysPage({2026, 12, 13}));
    EXPECT_TRUE(contains(page, "2026年12月13日至2027年12月12日"));
    static const std::regex row("<tr><td>([0-9]+年[0-9]+月[0-9]+日)</td>");
    std::vector<std::string> dates;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it) {
        dates.push_back((*it)[1]);
    }
    // lunar-javascript lists 81 such days in that year, from 2026-12-18 to 2027-12-02.
    ASSERT_EQ(dates.size(), 81u);
    EXPECT_EQ(dates.front(), "2026年12月18日");
    EXPECT_EQ(dates.back(), "2027年12月2日");
    EXPECT_TRUE(isValidGbk(auspiciousDaysPage({2026, 12, 13})));

    std::string late = gbkToUtf8(auspiciousDaysPage({2048, 6, 1}));
    EXPECT_TRUE(contains(late, "2048年6月1日至2048年12月31日"));
    std::string outside = gbkToUtf8(auspiciousDaysPage({2049, 1, 1}));
    EXPECT_TRUE(contains(outside, "不在万年历的范围内"));
}
