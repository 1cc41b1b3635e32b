/*
 * Checks the lunar calendar against sample date-times read from a text file, and checks the year
 * and solar-term data files against the conversion functions. It also checks range limits,
 * lunar-to-Gregorian conversion, day and month names, parsing of typed date text and the weekday.
 * Dates go in as plain numeric fields; formatted text comes back as GBK and is converted for
 * comparison. Outside the covered range the functions return empty optionals instead of values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "balance/ChineseCalendar.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

// Reads a whole file as bytes; a file that cannot be opened yields an empty string, which the
// line-count assertions then catch.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blank lines and lines starting with # are dropped from the data files.
std::vector<std::string> dataLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

}  // namespace

// Every sample date-time (generated from an independent calendar library) must give the
// same four pillars, lunar date and zodiac animal. CORVANE_CALENDAR_SAMPLES may name a
// larger file of the same form (see tools/calendar/README.md).
TEST(ChineseCalendar, MatchesTheSampleDateTimes)
{
    const char* override = std::getenv("CORVANE_CALENDAR_SAMPLES");
    // The default path joins the CORVANE_SOURCE_DIR literal with the relative path at compile
    // time.
    std::string path = override ? override : CORVANE_SOURCE_DIR "/tests/balance/calendar-samples.txt";
    auto lines = dataLines(readFile(path));
    // Requiring more than 500 lines stops an empty or wrong file from passing with nothing
    // checked.
    ASSERT_GT(lines.size(), 500u) << path;
    int failures = 0;
    for (const auto& line : lines) {
        std::istringstream fields(line);
        std::string date, time, year, month, day, hour, lunar, zodiac;
        // Each line holds the date as YYYY-MM-DD, the time as HH:MM:SS, the four pillars, the
        // lunar date text and the zodiac animal, separated by spaces. The substr offsets rely on
        // that fixed layout.
        fields >> date >> time >> year >> month >> day >> hour >> lunar >> zodiac;
        CalendarDateTime t{std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)),
                           std::stoi(time.substr(0, 2)), std::stoi(time.substr(3, 2)), std::stoi(time.substr(6, 2))};
        auto pillars = fourPillars(t);
        auto lunarText = lunarDateText(t, gbk("%Y年%M%D"));
        auto animal = lunarDateText(t, "%S");
        std::array<std::string, 4> expected{gbk(year), gbk(month), gbk(day), gbk(hour)};
        bool same = pillars && *pillars == expected && lunarText == gbk(lunar) && animal == gbk(zodiac);
        // Every mismatch is counted, but only the first ten are printed, which keeps the output
        // readable over a large sample file.
        if (!same && ++failures <= 10) {
            std::string got = pillars ? gbkToUtf8((*pillars)[0] + " " + (*pillars)[1] + " " + (*pillars)[2] + " " +
                                                  (*pillars)[3] + " " + lunarText.value_or("?") + " " + animal.value_or("?"))
                                      : "nothing";
            ADD_FAILURE() << "expected " << line << "\n     got " << got;
        }
    }
    EXPECT_EQ(failures, 0) << "of " << lines.size() << " samples";
}

// The compiled-in tables hold together: each lunar year ends the day before the next
// begins, has 12 or 13 months as its leap month says, and every 节 lies in its month.
TEST(ChineseCalendar, DataTablesAreConsistent)
{
    auto years = dataLines(readFile(CORVANE_SOURCE_DIR "/data/balance/lunar-years.txt"));
    // 148 lines give one line per year from 1901 to 2048.
    ASSERT_EQ(years.size(), 148u);
    for (std::size_t i = 0; i < years.size(); ++i) {
        std::istringstream fields(years[i]);
        int year = 0, leap = -1;
        std::string newYear, lengths;
        // A line holds the year, the new-year date as MMDD, the leap month with 0 for none, and
        // one 0 or 1 per month, where 1 marks a 30-day month and 0 a 29-day one.
        fields >> year >> newYear >> leap >> lengths;
        SCOPED_TRACE(years[i]);
        ASSERT_EQ(year, 1901 + static_cast<int>(i));
        EXPECT_EQ(lengths.size(), leap == 0 ? 12u : 13u);
        EXPECT_EQ(lengths.find_first_not_of("01"), std::string::npos);
        auto first = lunarToSolar(year, 1, 1, false);
        ASSERT_TRUE(first);
        // month*100+day turns 7 February into 207, the MMDD form used in the file.
        EXPECT_EQ(first->month * 100 + first->day, std::stoi(newYear));
        int lastMonth = 12;
        // The year's last month is the twelfth, or the leap twelfth when the leap month is 12.
        bool lastLeap = leap == 12;
        int lastLength = lengths.back() == '1' ? 30 : 29;
        auto last = lunarToSolar(year, lastMonth, lastLength, lastLeap);
        ASSERT_TRUE(last);
        // One day past the last month's length must be refused.
        EXPECT_FALSE(lunarToSolar(year, lastMonth, lastLength + 1, lastLeap));
        if (year < 2048) {
            auto next = lunarToSolar(year + 1, 1, 1, false);
            ASSERT_TRUE(next);
            CalendarDate dayAfter{last->year, last->month, last->day + 1};
            // When the last day plus one is not a valid date, the next day is taken as the first
            // of the following month.
            if (!isValidDate(dayAfter.year, dayAfter.month, dayAfter.day)) dayAfter = {last->year, last->month + 1, 1};
            EXPECT_EQ(next->year * 10000 + next->month * 100 + next->day,
                      dayAfter.year * 10000 + dayAfter.month * 100 + dayAfter.day);
        }
    }
    // Each term line holds the year, then moments of eight digits: day, hour, minute and second,
    // two digits each. The day must lie from the 3rd to the 9th.
    auto terms = dataLines(readFile(CORVANE_SOURCE_DIR "/data/balance/solar-terms.txt"));
    ASSERT_EQ(terms.size(), 148u);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        std::istringstream fields(terms[i]);
        int year = 0;
        fields >> year;
        EXPECT_EQ(year, 1901 + static_cast<int>(i));
        for (std::string moment; fields >> moment;) {
            ASSERT_EQ(moment.size(), 8u) << terms[i];
            int day = std::stoi(moment.substr(0, 2));
            EXPECT_TRUE(day >= 3 && day <= 9 && std::stoi(moment.substr(2, 2)) < 24 &&
                        std::stoi(moment.substr(4, 2)) < 60 && std::stoi(moment.substr(6, 2)) < 60)
                << terms[i];
        }
    }
}

TEST(ChineseCalendar, AnswersNothingOutsideItsRange)
{
    struct Case {
        CalendarDateTime t;
        bool covered;
    };
    // The covered range runs from 1901-02-19 00:00:00 to 2048-12-31 23:59:59. One second either
    // side, impossible dates and hour 24 all give no value.
    const Case cases[] = {
        {{1901, 2, 18, 23, 59, 59}, false}, {{1901, 2, 19, 0, 0, 0}, true},  {{2048, 12, 31, 23, 59, 59}, true},
        {{2049, 1, 1, 0, 0, 0}, false},     {{1900, 6, 1, 12, 0, 0}, false}, {{9999, 12, 31, 0, 0, 0}, false},
        {{2008, 2, 30, 12, 0, 0}, false},   {{2008, 9, 10, 24, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t.year * 10000 + c.t.month * 100 + c.t.day);
        EXPECT_EQ(fourPillars(c.t).has_value(), c.covered);
        EXPECT_EQ(lunarDateText(c.t, "%Y").has_value(), c.covered);
    }
    // Lunar years before 1901 or after 2048 are not in the tables.
    EXPECT_FALSE(lunarToSolar(1900, 1, 1, false));
    EXPECT_FALSE(lunarToSolar(2049, 1, 1, false));
}

TEST(ChineseCalendar, ConvertsLunarDatesToGregorian)
{
    auto date = [](int y, int m, int d, bool leap) {
        auto solar = lunarToSolar(y, m, d, leap);
        return solar ? solar->year * 10000 + solar->month * 100 + solar->day : 0;
    };
    // The first lunar day of 2008 is 7 February. 2033 has a leap eleventh month, so its twelfth
    // month starts in January 2034.
    EXPECT_EQ(date(2008, 1, 1, false), 20080207);
    EXPECT_EQ(date(1901, 1, 1, false), 19010219);
    EXPECT_EQ(date(2033, 11, 1, true), 20331222);   // the leap eleventh month
    EXPECT_EQ(date(2033, 12, 1, false), 20340120);
    EXPECT_EQ(date(2048, 1, 1, false), 20480214);
    // Asking for a leap month the year does not have, month 13, or days 0 and 31 gives no date.
    EXPECT_EQ(date(2008, 5, 1, true), 0);           // 2008 has no leap month
    EXPECT_EQ(date(2008, 13, 1, false), 0);
    EXPECT_EQ(date(2008, 1, 0, false), 0);
    EXPECT_EQ(date(2008, 1, 31, false), 0);
}

TEST(ChineseCalendar, NamesEveryDayOfALongLunarMonth)
{
    // The twentieth is 二十 (廿 alone already means twenty); 廿 leads only 21 to 29.
    const char* const expected[30] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                                      "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                                      "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    int month = 1;
    while (month <= 12 && !lunarToSolar(2008, month, 30, false)) ++month;
    ASSERT_LE(month, 12) << "2008 has months of 30 days";
    const CalendarDate first = *lunarToSolar(2008, month, 1, false);
    for (int day = 1; day <= 30; ++day) {
        CalendarDate date = civilFromDays(daysFromCivil(first.year, first.month, first.day) + day - 1);
        EXPECT_EQ(gbkToUtf8(lunarDateText({date.year, date.month, date.day, 12, 0, 0}, "%D").value_or("")),
                  expected[day - 1])
            << "lunar day " << day;
    }
}

TEST(ChineseCalendar, NamesMonthsAndDaysTheProgramsWay)
{
    // %M%D gives the month and day names, %S the zodiac animal, and the | only separates them.
    auto text = [](int y, int m, int d) { return gbkToUtf8(lunarDateText({y, m, d, 12, 0, 0}, "%M%D|%S").value_or("")); };
    EXPECT_EQ(text(2008, 9, 10), "八月十一|鼠");
    EXPECT_EQ(text(2008, 9, 19), "八月二十|鼠");
    // The twelfth month is named 腊月, the eleventh 冬月, and a leap month gets 闰 in front.
    EXPECT_EQ(text(2008, 12, 27), "腊月初一|鼠");
    EXPECT_EQ(text(2008, 11, 29), "冬月初二|鼠");
    EXPECT_EQ(text(2033, 12, 22), "闰冬月初一|牛");
    EXPECT_EQ(text(2009, 1, 25), "腊月三十|鼠");
    EXPECT_EQ(text(2009, 1, 26), "正月初一|鼠");   // still 戊子 until 立春
    EXPECT_EQ(text(2009, 2, 4), "正月初十|牛");
}

TEST(ChineseCalendar, ReadsTheTypedDateAndHour)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // The text must give year, month, day and hour, each followed by its unit character, in that
    // order, and spaces around the year are accepted. A missing number or unit, trailing text, a
    // repeated unit, a sign, a fraction, an impossible date or an oversized year gives nothing.
    const Case cases[] = {
        {"2008年9月10日15时", true},   {"2008年09月10日0时", true},   {" 2008 年 9月10日23时", true},
        {"2000年2月29日0时", true},    {"1900年2月29日0时", false},   {"2008年2月30日0时", false},
        {"2008年9月10日24时", false},  {"2008年13月1日0时", false},   {"2008年0月1日0时", false},
        {"年9月10日15时", false},      {"2008年9月10日15", false},    {"2008年9月10日15时x", false},
        {"2008年年9月10日15时", false}, {"-1年9月10日15时", false},   {"99999999999年1月1日1时", false},
        {"2008年9月10日1.5时", false}, {"", false},
    };
    for (const auto& c : cases) {
        auto t = dateTimeFromSolarText(gbk(c.text));
        EXPECT_EQ(t.has_value(), c.valid) << c.text;
    }
    auto t = dateTimeFromSolarText(gbk("2008年9月10日15时"));
    ASSERT_TRUE(t);
    // Packing the fields into one number checks all four at once: 2008, 9, 10 and 15 give
    // 2008091015.
    EXPECT_EQ(t->year * 1000000 + t->month * 10000 + t->day * 100 + t->hour, 2008091015);
}

TEST(ChineseCalendar, KnowsTheWeekday)
{
    // 10 September 2008 gives 3 and 29 February 2000 gives 2; weekdayOf also answers for 1 January
    // 1901, before the lunar range starts.
    EXPECT_EQ(weekdayOf({2008, 9, 10}), 3);
    EXPECT_EQ(weekdayOf({1901, 1, 1}), 2);
    EXPECT_EQ(weekdayOf({2048, 12, 31}), 4);
    EXPECT_EQ(weekdayOf({2000, 2, 29}), 2);
}
