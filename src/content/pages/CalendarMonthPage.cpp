// The perpetual calendar: one month as a grid of weeks, with lunar days, solar
// terms and festivals, and the controls to move through 1901..2048.
#include "content/pages/AlmanacData.h"
#include "content/pages/ContentPages.h"
#include "content/pages/HtmlPage.h"

namespace corvane {
namespace {

constexpr std::string_view kTitle = "万年历";
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2048;
constexpr std::string_view kStyle =
    "table.month{width:100%;max-width:760px;table-layout:fixed}"
    "table.month th{text-align:center;background:#8b0000;color:#fff}"
    "table.month td{height:54px;text-align:center;vertical-align:middle}"
    "td .day{font-size:20px;display:block}td .sub{font-size:12px;color:#555}"
    "td .festival{color:#c00000}td .term{color:#1a7f37}"
    "td.weekend .day{color:#c00000}td.today{background:#fff3b0;outline:2px solid #e0a000}"
    "td.blank{background:#fafafa}form{margin:0}";

std::string monthLink(int year, int month)
{
    return "index.html?y=" + std::to_string(year) + "&amp;m=" + std::to_string(month);
}

// What a cell shows under the day number: a festival, else the solar term, else
// the lunar day (the month's name on its first day).
void appendCellNote(std::string& page, const AlmanacDay& day)
{
    if (!day.festivals.empty()) {
        page += "<span class=\"sub festival\">";
        appendEscapedHtml(page, day.festivals.front());
    } else if (!day.solarTerm.empty()) {
        page += "<span class=\"sub term\">";
        page += day.solarTerm;
    } else if (day.covered) {
        page += "<span class=\"sub\">";
        page += day.lunarDay == "初一" ? day.lunarMonth : day.lunarDay;
    } else {
        page += "<span class=\"sub\">&nbsp;";
    }
    page += "</span>";
}

void appendChooser(std::string& page, int year, int month)
{
    page += "<form action=\"index.html\" method=\"get\"><select name=\"y\">";
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        page += y == year ? "<option selected>" : "<option>";
        appendNumber(page, y);
        page += "</option>";
    }
    page += "</select>年<select name=\"m\">";
    for (int m = 1; m <= 12; ++m) {
        page += m == month ? "<option selected>" : "<option>";
        appendNumber(page, m);
        page += "</option>";
    }
    page += "</select>月 <input type=\"submit\" value=\"查看\"></form>";
}

std::optional<int> queryNumber(std::string_view text)
{
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::string> calendarMonthPage(int year, int month, const CalendarDate& today)
{
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return std::nullopt;
    int length = daysInMonth(year, month);
    std::vector<AlmanacDay> days = almanacDays({year, month, 1}, length);

    std::string heading = std::to_string(year) + "年" + std::to_string(month) + "月";
    std::string page = pageStart(std::string(kTitle) + " " + heading, kStyle);
    page.reserve(16 * 1024);
    page += "<h1>" + std::string(kTitle) + " · " + heading + "</h1>\n<p class=\"nav\">";
    if (year > kFirstYear || month > 1) {
        page += "<a href=\"" + (month == 1 ? monthLink(year - 1, 12) : monthLink(year, month - 1)) + "\">&lt; 上个月</a> | ";
    }
    page += "<a href=\"index.html\">本月</a>";
    if (year < kLastYear || month < 12) {
        page += " | <a href=\"" + (month == 12 ? monthLink(year + 1, 1) : monthLink(year, month + 1)) + "\">下个月 &gt;</a>";
    }
    page += "</p>\n<div class=\"nav\">";
    appendChooser(page, year, month);
    page += "</div>\n<table class=\"month\">\n<tr><th>日</th><th>一</th><th>二</th><th>三</th><th>四</th><th>五</th><th>六</th></tr>\n<tr>";
    int column = days.front().weekday;
    for (int i = 0; i < column; ++i) page += "<td class=\"blank\"></td>";
    for (const AlmanacDay& day : days) {
        if (column == 7) {
            page += "</tr>\n<tr>";
            column = 0;
        }
        bool isToday = day.date.year == today.year && day.date.month == today.month && day.date.day == today.day;
        bool weekend = day.weekday == 0 || day.weekday == 6;
        page += "<td";
        if (isToday || weekend) {
            page += " class=\"";
            page += isToday ? (weekend ? "today weekend" : "today") : "weekend";
            page += "\"";
        }
        if (isToday) page += " title=\"今天\"";
        page += "><span class=\"day\">";
        appendNumber(page, day.date.day);
        page += "</span>";
        appendCellNote(page, day);
        page += "</td>";
        ++column;
    }
    for (; column < 7; ++column) page += "<td class=\"blank\"></td>";
    page += "</tr>\n</table>\n";

    // Everything the cells had no room for.
    std::string notes;
    for (const AlmanacDay& day : days) {
        if (day.festivals.empty() && day.solarTerm.empty() && day.otherDays.empty()) continue;
        notes += "<li>" + std::to_string(day.date.day) + "日";
        if (day.covered) notes += "（农历" + day.lunarMonth + day.lunarDay + "）";
        notes += "：";
        bool first = true;
        auto add = [&](std::string_view name) {
            if (!first) notes += "、";
            first = false;
            appendEscapedHtml(notes, name);
        };
        if (!day.solarTerm.empty()) add(day.solarTerm);
        for (auto name : day.festivals) add(name);
        for (auto name : day.otherDays) add(name);
        notes += "</li>\n";
    }
    if (!notes.empty()) page += "<h2>本月节气与节日</h2>\n<ul>\n" + notes + "</ul>\n";
    appendPageEnd(page);
    return page;
}

std::string calendarPageForQuery(std::optional<std::string_view> year, std::optional<std::string_view> month,
                                 const CalendarDate& today)
{
    int shownYear = today.year < kFirstYear ? kFirstYear : today.year > kLastYear ? kLastYear : today.year;
    int shownMonth = today.year == shownYear ? today.month : (today.year < kFirstYear ? 1 : 12);
    if (year || month) {
        auto y = year ? queryNumber(*year) : std::optional<int>(shownYear);
        auto m = month ? queryNumber(*month) : std::optional<int>(shownMonth);
        if (!y || !m || *y < kFirstYear || *y > kLastYear || *m < 1 || *m > 12) {
            std::string asked = std::string(year.value_or("")) + "-" + std::string(month.value_or(""));
            return noticePage(kTitle, "万年历只有1901年1月至2048年12月，无法显示所请求的月份：", asked.substr(0, 64));
        }
        shownYear = *y;
        shownMonth = *m;
    }
    return *calendarMonthPage(shownYear, shownMonth, today);
}

}  // namespace corvane
