// The almanac pages: the day of a month and day ("history of today") and the
// auspicious days for opening a business.
#include <algorithm>

#include "content/pages/AlmanacData.h"
#include "content/pages/ContentPages.h"
#include "content/pages/HtmlPage.h"

namespace corvane {
namespace {

constexpr std::string_view kTodayTitle = "历史上的今天";
constexpr std::string_view kMonthGbk = "月";
constexpr std::string_view kDayGbk = "日";
// The web view sends the key as it likes; UTF-8 is what a URL typed into it carries.
constexpr std::string_view kMonthUtf8 = "\xE6\x9C\x88";
constexpr std::string_view kDayUtf8 = "\xE6\x97\xA5";
constexpr std::size_t kShownKeyBytes = 64;
constexpr std::string_view kOpenBusiness = "开市";

struct MonthDay {
    int month = 0;
    int day = 0;
};

// One or two digits (a leading zero allowed), then the marker.
std::optional<int> takeNumber(std::string_view& rest, std::string_view gbkMarker, std::string_view utf8Marker)
{
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits > 2) return std::nullopt;
    int value = rest[0] - '0';
    if (digits == 2) value = value * 10 + (rest[1] - '0');
    rest.remove_prefix(digits);
    for (std::string_view marker : {gbkMarker, utf8Marker}) {
        if (rest.substr(0, marker.size()) == marker) {
            rest.remove_prefix(marker.size());
            return value;
        }
    }
    return std::nullopt;
}

std::optional<MonthDay> monthDayOfKey(std::string_view key)
{
    std::string_view rest = key;
    auto month = takeNumber(rest, kMonthGbk, kMonthUtf8);
    if (!month) return std::nullopt;
    auto day = takeNumber(rest, kDayGbk, kDayUtf8);
    // 2月29日 is a day of leap years, so it is checked against one.
    if (!day || !rest.empty() || !isValidDate(2024, *month, *day)) return std::nullopt;
    return MonthDay{*month, *day};
}

std::string dateText(const CalendarDate& date)
{
    return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
}

void appendNameList(std::string& page, const std::vector<std::string_view>& names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) page += "、";
        appendEscapedHtml(page, names[i]);
    }
}

void appendListRow(std::string& page, std::string_view label, const std::vector<std::string_view>& names)
{
    if (names.empty()) return;
    page += "<tr><th>";
    page += label;
    page += "</th><td>";
    appendNameList(page, names);
    page += "</td></tr>\n";
}

std::string lunarText(const AlmanacDay& day) { return "农历" + day.lunarMonth + day.lunarDay; }

std::string pillarsText(const AlmanacDay& day)
{
    return day.yearPillar + "年 " + day.monthPillar + "月 " + day.dayPillar + "日";
}

// The words of a space-separated list, joined by "、" for the page.
std::string wordsText(std::string_view words)
{
    std::string text;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t space = words.find(' ', start);
        if (space == std::string_view::npos) space = words.size();
        if (!text.empty()) text += "、";
        appendEscapedHtml(text, words.substr(start, space - start));
        start = space + 1;
    }
    return text;
}

bool holdsWord(std::string_view words, std::string_view word)
{
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t space = words.find(' ', start);
        if (space == std::string_view::npos) space = words.size();
        if (words.substr(start, space - start) == word) return true;
        start = space + 1;
    }
    return false;
}

std::string calendarRangeText()
{
    return "本万年历覆盖" + dateText(CalendarFirstDate) + "至" + dateText(CalendarLastDate) + "。";
}

}  // namespace

std::string todayPage(std::string_view key, const CalendarDate& today)
{
    auto monthDay = monthDayOfKey(key);
    if (!monthDay) {
        std::string_view shown = key.substr(0, std::min(key.size(), kShownKeyBytes));
        return noticePage(kTodayTitle, "无法识别的日期。请按“9月5日”的形式给出月和日：", shown);
    }
    std::string heading = std::to_string(monthDay->month) + "月" + std::to_string(monthDay->day) + "日";
    std::string page = pageStart(std::string(kTodayTitle) + heading);
    page += "<h1>" + std::string(kTodayTitle) + " · " + heading + "</h1>\n";

    std::vector<std::string_view> festivals = fixedFestivalsOn(monthDay->month, monthDay->day);
    std::vector<std::string_view> memorials = memorialDaysOn(monthDay->month, monthDay->day);
    page += "<h2>每年的" + heading + "</h2>\n";
    if (festivals.empty() && memorials.empty()) {
        page += "<p>这一天没有收录的节日或纪念日。</p>\n";
    } else {
        page += "<table>\n";
        appendListRow(page, "节日", festivals);
        appendListRow(page, "纪念日", memorials);
        page += "</table>\n";
    }

    CalendarDate thisYear{today.year, monthDay->month, monthDay->day};
    page += "<h2>" + std::to_string(today.year) + "年的" + heading + "</h2>\n";
    if (!isValidDate(thisYear.year, thisYear.month, thisYear.day)) {
        page += "<p>" + std::to_string(today.year) + "年不是闰年，没有这一天。</p>\n";
    } else {
        AlmanacDay day = almanacDays(thisYear, 1).front();
        page += "<table>\n<tr><th>公历</th><td>" + dateText(day.date) + " 星期" + std::string(weekdayName(day.weekday)) +
                "</td></tr>\n";
        if (day.covered) {
            page += "<tr><th>农历</th><td>" + lunarText(day) + "</td></tr>\n";
            page += "<tr><th>干支</th><td>" + pillarsText(day) + "</td></tr>\n";
        } else {
            page += "<tr><th>农历</th><td>" + calendarRangeText() + "</td></tr>\n";
        }
        if (!day.solarTerm.empty()) page += "<tr><th>节气</th><td>" + std::string(day.solarTerm) + "</td></tr>\n";
        // The festivals that move with the year (lunar dates, the n-th weekday of a month).
        std::vector<std::string_view> moving;
        for (auto name : day.festivals) {
            if (std::find(festivals.begin(), festivals.end(), name) == festivals.end()) moving.push_back(name);
        }
        std::vector<std::string_view> movingOthers;
        for (auto name : day.otherDays) {
            if (std::find(memorials.begin(), memorials.end(), name) == memorials.end()) movingOthers.push_back(name);
        }
        appendListRow(page, "今年此日的节日", moving);
        appendListRow(page, "传统节日与习俗日", movingOthers);
        if (day.covered) {
            page += "<tr><th>宜</th><td>" + wordsText(day.yi) + "</td></tr>\n";
            page += "<tr><th>忌</th><td>" + wordsText(day.ji) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "<p class=\"note\">节日、纪念日与宜忌取自开源日历库 lunar-javascript；干支中的年、月以立春和各月的节为界。</p>\n";
    appendPageEnd(page);
    return page;
}

std::string auspiciousDaysPage(const CalendarDate& today)
{
    constexpr std::string_view kTitle = "黄道吉日";
    if (!calendarCovers(today)) return noticePage(kTitle, "今天的日期不在万年历的范围内。" + calendarRangeText());
    CalendarDate yearLater{today.year + 1, today.month, today.day};
    if (!isValidDate(yearLater.year, yearLater.month, yearLater.day)) yearLater = {today.year + 1, 3, 1};
    CalendarDate last = addDays(yearLater, -1);
    if (daysBetween(last, CalendarLastDate) < 0) last = CalendarLastDate;
    int count = static_cast<int>(daysBetween(today, last)) + 1;

    std::string page = pageStart(kTitle, "td.words{font-size:12px;max-width:30em}");
    page += "<h1>黄道吉日 · 宜开市（开张）的日子</h1>\n<p>" + dateText(today) + "至" + dateText(last) +
            "之间，宜“开市”而不忌“开市”的日子：</p>\n";
    page += "<table>\n<tr><th>公历</th><th>星期</th><th>农历</th><th>干支</th><th>宜</th><th>忌</th></tr>\n";
    int found = 0;
    for (const AlmanacDay& day : almanacDays(today, count)) {
        if (!day.covered || !holdsWord(day.yi, kOpenBusiness) || holdsWord(day.ji, kOpenBusiness)) continue;
        ++found;
        page += "<tr><td>" + dateText(day.date) + "</td><td>" + std::string(weekdayName(day.weekday)) + "</td><td>" +
                lunarText(day) + "</td><td>" + pillarsText(day) + "</td><td class=\"words\">" + wordsText(day.yi) +
                "</td><td class=\"words\">" + wordsText(day.ji) + "</td></tr>\n";
    }
    page += "</table>\n";
    if (found == 0) page += "<p>这段时间里没有宜开市的日子。</p>\n";
    page += "<p class=\"note\">宜忌取自开源日历库 lunar-javascript 的传统黄历，仅供参考。</p>\n";
    appendPageEnd(page);
    return page;
}

}  // namespace corvane
