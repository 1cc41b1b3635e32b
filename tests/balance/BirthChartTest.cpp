/*
 * Checks the birth chart built from typed year, month, day and hour text. It covers the printed
 * lines of the worked example, how typed text is kept, the day change at hour 23 and the year
 * change at 立春. It also covers the missing-element note, refused inputs, and the hour, element and
 * nayin tables. Chart fields are GBK, so each comparison converts them back to UTF-8.
 */
#include <gtest/gtest.h>

#include "balance/BirthChart.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }
std::string utf8(std::string_view gbkText) { return gbkToUtf8(gbkText); }

// A failed computation is reported with its failure message, but the chart held in the result is
// still returned.
BirthChart chartOf(const char* year, const char* month, const char* day, const char* hour)
{
    BirthChartResult result = computeBirthChart(year, month, day, hour);
    EXPECT_TRUE(result.computed) << year << "-" << month << "-" << day << " " << hour << ": " << utf8(result.failure);
    return result.chart;
}

}  // namespace

TEST(BirthChart, PrintsTheWorkedExample)
{
    // Each line ends in \r\n, and the chart ends with one blank line.
    EXPECT_EQ(utf8(birthChartLines(chartOf("2008", "9", "10", "15"))),
              "公历：2008年9月10日15时(星期三)\r\n"
              "农历：戊子年八月十一日申时\r\n"
              "春节：2月7日\r\n"
              "天运五行：火\r\n"
              "纳音：霹雳火  石榴木  桑柘木  石榴木\r\n"
              "八字：戊子  辛酉  癸丑  庚申\r\n"
              "五行：土水  金金  水土  金金 (五行缺木火)\r\n"
              "生肖：鼠\r\n\r\n");
}

TEST(BirthChart, KeepsTheInputsAsTyped)
{
    // The solar text repeats the typed 09 and 0 as they were entered.
    BirthChart chart = chartOf("2008", "09", "10", "0");
    EXPECT_EQ(utf8(chart.solarText), "2008年09月10日0时");
    EXPECT_EQ(utf8(chart.lunarText), "戊子年八月十一日子时");
}

TEST(BirthChart, HourTwentyThreeBelongsToTheNextDay)
{
    // Hour 23 is 子 hour, and its day and hour pillars are those of 0 o'clock on the next day.
    BirthChart late = chartOf("2008", "9", "10", "23");
    BirthChart nextMorning = chartOf("2008", "9", "11", "0");
    EXPECT_EQ(utf8(late.hourBranch), "子");
    EXPECT_EQ(utf8(late.lunarText), "戊子年八月十一日子时");  // the lunar date stays that of the calendar day
    EXPECT_EQ(late.pillars[2], nextMorning.pillars[2]);
    EXPECT_EQ(late.pillars[3], nextMorning.pillars[3]);
    EXPECT_EQ(utf8(late.pillars[2]), "甲寅");
}

TEST(BirthChart, BeforeLiChunTheYearBefore)
{
    // 2009: 立春 on 4 February; the lunar new year on 26 January.
    BirthChart january = chartOf("2009", "1", "20", "12");
    // 20 January lies before 立春, so the year pillar stays 戊子 and the zodiac stays with it; 1
    // March, after 立春, gives 己丑 and 牛.
    EXPECT_EQ(utf8(january.pillars[0]), "戊子");
    EXPECT_EQ(utf8(january.nayinElement[0]), "火");
    EXPECT_EQ(utf8(january.springFestival), "1月26日");  // the new year of the typed year, after the birth
    EXPECT_EQ(utf8(january.zodiac), "鼠");
    BirthChart march = chartOf("2009", "3", "1", "12");
    EXPECT_EQ(utf8(march.pillars[0]), "己丑");
    EXPECT_EQ(utf8(march.springFestival), "1月26日");
    EXPECT_EQ(utf8(march.zodiac), "牛");
}

TEST(BirthChart, ShowsMissingElementsOnlyWhenSomeAreMissing)
{
    // Over the hours of one day some charts hold all five elements and some do not.
    bool sawComplete = false, sawMissing = false;
    // Looping over all 24 hours of one day is expected to meet both kinds of chart.
    for (int hour = 0; hour < 24; ++hour) {
        BirthChart chart = chartOf("1990", "5", "17", std::to_string(hour).c_str());
        std::string lines = utf8(birthChartLines(chart));
        if (chart.missingElements.empty()) {
            sawComplete = true;
            EXPECT_EQ(lines.find("五行缺"), std::string::npos);
        } else {
            sawMissing = true;
            EXPECT_NE(lines.find(" (五行缺" + utf8(chart.missingElements) + ")\r\n"), std::string::npos);
            // In the order 金木水火土, each at most once, none of them in the pillars.
            std::string order = "金木水火土", missing = utf8(chart.missingElements);
            std::size_t last = 0;
            // Each of these characters takes three bytes in UTF-8, so the loop steps three at a
            // time.
            for (std::size_t i = 0; i < missing.size(); i += 3) {
                std::size_t at = order.find(missing.substr(i, 3));
                ASSERT_NE(at, std::string::npos);
                // Strictly increasing positions in the order string prove both the order and that
                // no element repeats.
                EXPECT_TRUE(i == 0 || at > last);
                last = at;
                EXPECT_EQ(utf8(chart.pillarElements).find(missing.substr(i, 3)), std::string::npos);
            }
        }
    }
    EXPECT_TRUE(sawComplete);
    EXPECT_TRUE(sawMissing);
}

TEST(BirthChart, RefusesImpossibleAndUncoveredTimes)
{
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        const char* hour;
        std::string_view failure;
    };
    // Empty, non-numeric and negative fields are impossible times, as are 30 February and 29
    // February 2007. Well-formed dates outside 1901-02-19 to 2048-12-31 are outside the calendar.
    const Case cases[] = {
        {"2008", "2", "30", "12", NoSuchTimeText}, {"2008", "9", "10", "24", NoSuchTimeText},
        {"2007", "2", "29", "0", NoSuchTimeText},  {"", "9", "10", "1", NoSuchTimeText},
        {"abc", "9", "10", "1", NoSuchTimeText},   {"2008", "9", "10", "-1", NoSuchTimeText},
        {"1901", "2", "18", "12", OutsideCalendarText}, {"2049", "1", "1", "0", OutsideCalendarText},
        {"1", "1", "1", "0", OutsideCalendarText},
    };
    for (const auto& c : cases) {
        BirthChartResult result = computeBirthChart(c.year, c.month, c.day, c.hour);
        EXPECT_FALSE(result.computed);
        EXPECT_EQ(result.failure, c.failure) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    }
    // Both ends of the range are covered, including hour 23 on the last day.
    EXPECT_TRUE(computeBirthChart("1901", "2", "19", "0").computed);
    EXPECT_TRUE(computeBirthChart("2048", "12", "31", "23").computed);
    // A huge paste in a box is just another impossible time.
    EXPECT_FALSE(computeBirthChart(std::string(100000, '9'), "1", "1", "0").computed);
}

TEST(BirthChart, TableLookups)
{
    // Each branch covers two hours starting at an odd hour: 1 and 2 are 丑, 3 begins 寅, and 23 and
    // 0 share 子. Any hour outside 0 to 23 gives 未知.
    const std::pair<int, const char*> hours[] = {{0, "子"},  {1, "丑"},  {2, "丑"},  {3, "寅"},   {12, "午"},
                                                 {13, "未"}, {22, "亥"}, {23, "子"}, {24, "未知"}, {-1, "未知"}};
    for (auto [hour, branch] : hours) EXPECT_EQ(utf8(hourBranchOf(hour)), branch) << hour;

    // Stems and branches alike map to one of the five elements.
    const std::pair<const char*, const char*> elements[] = {{"甲", "木"}, {"丁", "火"}, {"己", "土"}, {"辛", "金"},
                                                            {"癸", "水"}, {"子", "水"}, {"丑", "土"}, {"卯", "木"},
                                                            {"巳", "火"}, {"申", "金"}, {"亥", "水"}};
    for (auto [character, element] : elements) EXPECT_EQ(utf8(stemBranchElement(gbk(character))), element) << character;

    // nayinOf finds the entry holding the pair the pillar belongs to. The entry is both pillars
    // followed by the name; the name is its last three characters, and the element is its last
    // one.
    NayinEntry first = nayinOf(gbk("乙丑"));
    EXPECT_EQ(utf8(first.entry), "甲子乙丑海中金");
    EXPECT_EQ(utf8(first.name), "海中金");
    EXPECT_EQ(utf8(first.element), "金");
    EXPECT_EQ(utf8(nayinOf(gbk("戊子")).name), "霹雳火");
    // The four names an old copy of the song misspelt (复灯火, 太驿土, 钗训金, 桑怀木).
    const std::pair<const char*, const char*> corrected[] = {
        {"乙巳", "覆灯火"}, {"戊申", "大驿土"}, {"辛亥", "钗钏金"}, {"壬子", "桑柘木"}};
    for (auto [pillar, name] : corrected) EXPECT_EQ(utf8(nayinOf(gbk(pillar)).name), name) << pillar;
    EXPECT_EQ(utf8(nayinOf(gbk("癸亥")).name), "大海水");  // the last entry, no comma after it
    // A pair not in the table, such as 甲丑, gives an empty entry.
    EXPECT_EQ(nayinOf(gbk("甲丑")).entry, "");
}
