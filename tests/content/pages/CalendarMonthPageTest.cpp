#include <gtest/gtest.h>

#include "content/pages/ContentPages.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(CalendarMonthPage, ShowsTheMonthGridWithLunarDaysTermsFestivalsAndToday)
{
    auto gbkPage = calendarMonthPage(2026, 9, {2026, 9, 5});
    ASSERT_TRUE(gbkPage);
    EXPECT_TRUE(isValidGbk(*gbkPage));
    std::string page = gbkToUtf8(*gbkPage);
    for (const char* expected : {
             "charset=gb2312", "<title>万年历 2026年9月</title>",
             // 1 September 2026 is a Tuesday: two blank cells, then the lunar day 二十.
             "<tr><td class=\"blank\"></td><td class=\"blank\"></td><td><span class=\"day\">1</span><span class=\"sub\">二十</span>",
             "<td class=\"today weekend\" title=\"今天\"><span class=\"day\">5</span>",
             "<span class=\"day\">7</span><span class=\"sub term\">白露</span>",
             "<span class=\"day\">10</span><span class=\"sub festival\">教师节</span>",
             "<span class=\"day\">11</span><span class=\"sub\">八月</span>",  // 初一 shows the month
             "<span class=\"day\">25</span><span class=\"sub festival\">中秋节</span>",
             "href=\"index.html?y=2026&amp;m=8\"", "href=\"index.html?y=2026&amp;m=10\"",
             "<option selected>2026</option>", "<option selected>9</option>"}) {
        EXPECT_TRUE(contains(page, expected)) << expected;
    }
    EXPECT_FALSE(contains(gbkToUtf8(*calendarMonthPage(2026, 10, {2026, 9, 5})), "class=\"today"));
}

TEST(CalendarMonthPage, CoversJanuary1901ToDecember2048)
{
    auto first = calendarMonthPage(1901, 1, {2026, 9, 5});
    ASSERT_TRUE(first);
    EXPECT_FALSE(contains(*first, "m=12\""));
    EXPECT_TRUE(contains(*first, "index.html?y=1901&amp;m=2"));
    auto last = calendarMonthPage(2048, 12, {2026, 9, 5});
    ASSERT_TRUE(last);
    EXPECT_FALSE(contains(*last, "y=2049"));
    for (auto [year, month] : {std::pair{1900, 12}, {2049, 1}, {2026, 0}, {2026, 13}, {-1, 5}}) {
        EXPECT_FALSE(calendarMonthPage(year, month, {2026, 9, 5})) << year << "-" << month;
    }
}

TEST(CalendarMonthPage, QueryValuesChooseTheMonthAndOddOnesGetANotice)
{
    CalendarDate today{2026, 9, 5};
    EXPECT_EQ(calendarPageForQuery(std::nullopt, std::nullopt, today), *calendarMonthPage(2026, 9, today));
    EXPECT_EQ(calendarPageForQuery("1949", "10", today), *calendarMonthPage(1949, 10, today));
    EXPECT_EQ(calendarPageForQuery("1949", std::nullopt, today), *calendarMonthPage(1949, 9, today));
    EXPECT_EQ(calendarPageForQuery(std::nullopt, std::nullopt, {2060, 1, 1}), *calendarMonthPage(2048, 12, {2060, 1, 1}));
    for (auto [year, month] : {std::pair<std::string, std::string>{"2049", "1"}, {"abc", "1"}, {"2026", "13"},
                               {"2026", ""}, {"../", "1"}, {std::string(1024, '9'), "1"}, {std::string("2026\0", 5), "1"},
                               {"<b>", "1"}}) {
        std::string page = calendarPageForQuery(year, month, today);
        EXPECT_TRUE(contains(gbkToUtf8(page), "无法显示所请求的月份")) << year;
        EXPECT_FALSE(contains(page, "<b>"));
    }
}
