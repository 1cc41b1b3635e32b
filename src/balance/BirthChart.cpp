#include "balance/BirthChart.h"

#include "balance/ChineseCalendar.h"
#include "text/TextOperations.h"

namespace corvane {
namespace {

// Branch and hour, one line each, searched from the top.
constexpr std::string_view kHourBranchTable =
    "\xD7\xD3 0\r\n\xB3\xF3 1\r\n\xB3\xF3 2\r\n\xD2\xFA 3\r\n\xD2\xFA 4\r\n\xC3\xAE 5\r\n\xC3\xAE 6\r\n\xB3\xBD 7\r\n"
    "\xB3\xBD 8\r\n\xCB\xC8 9\r\n\xCB\xC8 10\r\n\xCE\xE7 11\r\n\xCE\xE7 12\r\n\xCE\xB4 13\r\n\xCE\xB4 14\r\n"
    "\xC9\xEA 15\r\n\xC9\xEA 16\r\n\xD3\xCF 17\r\n\xD3\xCF 18\r\n\xD0\xE7 19\r\n\xD0\xE7 20\r\n\xBA\xA5 21\r\n"
    "\xBA\xA5 22\r\n\xD7\xD3 23\r\n";

// 天干： 甲木 乙木 ... 地支： 子水 丑土 ..., one per line.
constexpr std::string_view kStemBranchElementTable =
    "\xCC\xEC\xB8\xC9\xA3\xBA\r\n\xBC\xD7\xC4\xBE\r\n\xD2\xD2\xC4\xBE\r\n\xB1\xFB\xBB\xF0\r\n\xB6\xA1\xBB\xF0\r\n"
    "\xCE\xEC\xCD\xC1\r\n\xBC\xBA\xCD\xC1\r\n\xB8\xFD\xBD\xF0\r\n\xD0\xC1\xBD\xF0\r\n\xC8\xC9\xCB\xAE\r\n"
    "\xB9\xEF\xCB\xAE\r\n\xB5\xD8\xD6\xA7\xA3\xBA\r\n\xD7\xD3\xCB\xAE\r\n\xB3\xF3\xCD\xC1\r\n\xD2\xFA\xC4\xBE\r\n"
    "\xC3\xAE\xC4\xBE\r\n\xB3\xBD\xCD\xC1\r\n\xCB\xC8\xBB\xF0\r\n\xCE\xE7\xBB\xF0\r\n\xCE\xB4\xCD\xC1\r\n"
    "\xC9\xEA\xBD\xF0\r\n\xD3\xCF\xBD\xF0\r\n\xD0\xE7\xCD\xC1\r\n\xBA\xA5\xCB\xAE\r\n";

// Thirty entries in cycle order, separated by full-width commas, a blank line after every second.
constexpr std::string_view kNayinTable =
    "\xBC\xD7\xD7\xD3\xD2\xD2\xB3\xF3\xBA\xA3\xD6\xD0\xBD\xF0\xA3\xAC\xB1\xFB\xD2\xFA\xB6\xA1\xC3\xAE\xC2\xAF\xD6\xD0"
    "\xBB\xF0\xA3\xAC\r\n\r\n"
    "\xCE\xEC\xB3\xBD\xBC\xBA\xCB\xC8\xB4\xF3\xC1\xD6\xC4\xBE\xA3\xAC\xB8\xFD\xCE\xE7\xD0\xC1\xCE\xB4\xC2\xB7\xC5\xD4"
    "\xCD\xC1\xA3\xAC\r\n\r\n"
    "\xC8\xC9\xC9\xEA\xB9\xEF\xD3\xCF\xBD\xA3\xB7\xE6\xBD\xF0\xA3\xAC\xBC\xD7\xD0\xE7\xD2\xD2\xBA\xA5\xC9\xBD\xCD\xB7"
    "\xBB\xF0\xA3\xAC\r\n\r\n"
    "\xB1\xFB\xD7\xD3\xB6\xA1\xB3\xF3\xBD\xA7\xCF\xC2\xCB\xAE\xA3\xAC\xCE\xEC\xD2\xFA\xBC\xBA\xC3\xAE\xB3\xC7\xCD\xB7"
    "\xCD\xC1\xA3\xAC\r\n\r\n"
    "\xB8\xFD\xB3\xBD\xD0\xC1\xCB\xC8\xB0\xD7\xC0\xB0\xBD\xF0\xA3\xAC\xC8\xC9\xCE\xE7\xB9\xEF\xCE\xB4\xD1\xEE\xC1\xF8"
    "\xC4\xBE\xA3\xAC\r\n\r\n"
    "\xBC\xD7\xC9\xEA\xD2\xD2\xD3\xCF\xC8\xAA\xD6\xD0\xCB\xAE\xA3\xAC\xB1\xFB\xD0\xE7\xB6\xA1\xBA\xA5\xCE\xDD\xC9\xCF"
    "\xCD\xC1\xA3\xAC\r\n\r\n"
    "\xCE\xEC\xD7\xD3\xBC\xBA\xB3\xF3\xC5\xF9\xF6\xA8\xBB\xF0\xA3\xAC\xB8\xFD\xD2\xFA\xD0\xC1\xC3\xAE\xCB\xC9\xB0\xD8"
    "\xC4\xBE\xA3\xAC\r\n\r\n"
    "\xC8\xC9\xB3\xBD\xB9\xEF\xCB\xC8\xB3\xA4\xC1\xF7\xCB\xAE\xA3\xAC\xBC\xD7\xCE\xE7\xD2\xD2\xCE\xB4\xC9\xB3\xD6\xD0"
    "\xBD\xF0\xA3\xAC\r\n\r\n"
    "\xB1\xFB\xC9\xEA\xB6\xA1\xD3\xCF\xC9\xBD\xCF\xC2\xBB\xF0\xA3\xAC\xCE\xEC\xD0\xE7\xBC\xBA\xBA\xA5\xC6\xBD\xB5\xD8"
    "\xC4\xBE\xA3\xAC\r\n\r\n"
    "\xB8\xFD\xD7\xD3\xD0\xC1\xB3\xF3\xB1\xDA\xC9\xCF\xCD\xC1\xA3\xAC\xC8\xC9\xD2\xFA\xB9\xEF\xC3\xAE\xBD\xF0\xB2\xAD"
    "\xBD\xF0\xA3\xAC\r\n\r\n"
    "\xBC\xD7\xB3\xBD\xD2\xD2\xCB\xC8\xB8\xB4\xB5\xC6\xBB\xF0\xA3\xAC\xB1\xFB\xCE\xE7\xB6\xA1\xCE\xB4\xCC\xEC\xBA\xD3"
    "\xCB\xAE\xA3\xAC\r\n\r\n"
    "\xCE\xEC\xC9\xEA\xBC\xBA\xD3\xCF\xCC\xAB\xE6\xE4\xCD\xC1\xA3\xAC\xB8\xFD\xD0\xE7\xD0\xC1\xBA\xA5\xEE\xCE\xD1\xB5"
    "\xBD\xF0\xA3\xAC\r\n\r\n"
    "\xC8\xC9\xD7\xD3\xB9\xEF\xB3\xF3\xC9\xA3\xBB\xB3\xC4\xBE\xA3\xAC\xBC\xD7\xD2\xFA\xD2\xD2\xC3\xAE\xB4\xF3\xCF\xAA"
    "\xCB\xAE\xA3\xAC\r\n\r\n"
    "\xB1\xFB\xB3\xBD\xB6\xA1\xCB\xC8\xC9\xB3\xD6\xD0\xCD\xC1\xA3\xAC\xCE\xEC\xCE\xE7\xBC\xBA\xCE\xB4\xCC\xEC\xC9\xCF"
    "\xBB\xF0\xA3\xAC\r\n\r\n"
    "\xB8\xFD\xC9\xEA\xD0\xC1\xD3\xCF\xCA\xAF\xC1\xF1\xC4\xBE\xA3\xAC\xC8\xC9\xD0\xE7\xB9\xEF\xBA\xA5\xB4\xF3\xBA\xA3"
    "\xCB\xAE";

constexpr std::string_view kComma = "\xA3\xAC";           // ，
constexpr std::string_view kElementOrder = "\xBD\xF0\xC4\xBE\xCB\xAE\xBB\xF0\xCD\xC1";  // 金木水火土
constexpr std::string_view kUnknown = "\xCE\xB4\xD6\xAA";  // 未知
constexpr std::string_view kYear = "\xC4\xEA";            // 年
constexpr std::string_view kMonth = "\xD4\xC2";           // 月
constexpr std::string_view kDay = "\xC8\xD5";             // 日
constexpr std::string_view kHour = "\xCA\xB1";            // 时
constexpr std::string_view kWeekdays[] = {
    "\xD0\xC7\xC6\xDA\xC8\xD5", "\xD0\xC7\xC6\xDA\xD2\xBB", "\xD0\xC7\xC6\xDA\xB6\xFE", "\xD0\xC7\xC6\xDA\xC8\xFD",
    "\xD0\xC7\xC6\xDA\xCB\xC4", "\xD0\xC7\xC6\xDA\xCE\xE5", "\xD0\xC7\xC6\xDA\xC1\xF9"};
constexpr std::string_view kCrLf = "\r\n";

std::string joinedWithTwoBlanks(const std::array<std::string, 4>& parts)
{
    return parts[0] + "  " + parts[1] + "  " + parts[2] + "  " + parts[3];
}

}  // namespace

std::string hourBranchOf(int hour)
{
    std::string_view rest = kHourBranchTable;
    while (!rest.empty()) {
        std::size_t end = rest.find(kCrLf);
        std::string_view line = rest.substr(0, end);
        std::string number = textAfter(line, " ");
        if (readNumberField(number) == hour) return textBefore(line, " ");
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + kCrLf.size());
    }
    return std::string(kUnknown);
}

std::string stemBranchElement(std::string_view character)
{
    long position = findText(kStemBranchElementTable, character);
    if (position < 1 || character.empty()) return {};
    std::string_view after = kStemBranchElementTable.substr(static_cast<std::size_t>(position - 1) + character.size());
    long end = findText(after, kCrLf);
    return std::string(end < 1 ? after : after.substr(0, static_cast<std::size_t>(end - 1)));
}

NayinEntry nayinOf(std::string_view pillar)
{
    // The table is kept in its written form; its line breaks go before it is split.
    static const std::string flat = deleteAllText(kNayinTable, kCrLf);
    std::string_view rest = flat;
    while (!rest.empty()) {
        long comma = findText(rest, kComma);
        std::string_view entry = comma < 1 ? rest : rest.substr(0, static_cast<std::size_t>(comma - 1));
        if (!pillar.empty() && entry.size() >= 6 && findText(entry, pillar) >= 1)
            return {std::string(entry), std::string(entry.substr(entry.size() - 6)),
                    std::string(entry.substr(entry.size() - 2))};
        if (comma < 1) break;
        rest = rest.substr(static_cast<std::size_t>(comma - 1) + kComma.size());
    }
    return {};
}

BirthChartResult computeBirthChart(std::string_view yearText, std::string_view monthText, std::string_view dayText,
                                   std::string_view hourText)
{
    BirthChartResult result;
    BirthChart& chart = result.chart;
    chart.solarText = std::string(yearText) + std::string(kYear) + std::string(monthText) + std::string(kMonth) +
                      std::string(dayText) + std::string(kDay) + std::string(hourText) + std::string(kHour);
    auto dateTime = dateTimeFromSolarText(chart.solarText);
    if (!dateTime) {
        result.failure = NoSuchTimeText;
        return result;
    }
    CalendarDate date{dateTime->year, dateTime->month, dateTime->day};
    auto lunarDate = lunarDateText(*dateTime, "%Y\xC4\xEA%M%D");  // %Y年%M%D
    auto zodiac = lunarDateText(*dateTime, "%S");
    auto newYear = lunarToSolar(dateTime->year, 1, 1, false);
    auto pillars = fourPillars(*dateTime);
    if (!lunarDate || !zodiac || !newYear || !pillars) {
        result.failure = OutsideCalendarText;
        return result;
    }

    chart.weekday = kWeekdays[weekdayOf(date)];
    chart.hourBranch = hourBranchOf(dateTime->hour);
    chart.lunarText = *lunarDate + std::string(kDay) + chart.hourBranch + std::string(kHour);
    std::string newYearText = std::to_string(newYear->year) + std::string(kYear) + std::to_string(newYear->month) +
                              std::string(kMonth) + std::to_string(newYear->day) + std::string(kDay);
    chart.springFestival = textAfter(newYearText, kYear);
    chart.pillars = *pillars;
    std::array<std::string, 4> elementPairs;
    for (std::size_t i = 0; i < 4; ++i) {
        NayinEntry nayin = nayinOf(chart.pillars[i]);
        chart.nayin[i] = nayin.name;
        chart.nayinElement[i] = nayin.element;
        std::string_view pillar = chart.pillars[i];
        elementPairs[i] = stemBranchElement(pillar.substr(0, 2)) + stemBranchElement(pillar.substr(2, 2));
    }
    chart.pillarElements = joinedWithTwoBlanks(elementPairs);
    for (std::size_t i = 0; i < kElementOrder.size(); i += 2) {
        std::string_view element = kElementOrder.substr(i, 2);
        if (!containsText(chart.pillarElements, element)) chart.missingElements += element;
    }
    chart.zodiac = *zodiac;
    result.computed = true;
    return result;
}

std::string birthChartLines(const BirthChart& chart)
{
    std::string lines;
    lines += "\xB9\xAB\xC0\xFA\xA3\xBA" + chart.solarText + "(" + chart.weekday + ")\r\n";  // 公历：
    lines += "\xC5\xA9\xC0\xFA\xA3\xBA" + chart.lunarText + "\r\n";                          // 农历：
    lines += "\xB4\xBA\xBD\xDA\xA3\xBA" + chart.springFestival + "\r\n";                     // 春节：
    lines += "\xCC\xEC\xD4\xCB\xCE\xE5\xD0\xD0\xA3\xBA" + chart.nayinElement[0] + "\r\n";    // 天运五行：
    lines += "\xC4\xC9\xD2\xF4\xA3\xBA" + joinedWithTwoBlanks(chart.nayin) + "\r\n";         // 纳音：
    lines += "\xB0\xCB\xD7\xD6\xA3\xBA" + joinedWithTwoBlanks(chart.pillars) + "\r\n";       // 八字：
    lines += "\xCE\xE5\xD0\xD0\xA3\xBA" + chart.pillarElements;                              // 五行：
    if (!chart.missingElements.empty()) lines += " (\xCE\xE5\xD0\xD0\xC8\xB1" + chart.missingElements + ")";  // (五行缺
    lines += "\r\n";
    lines += "\xC9\xFA\xD0\xA4\xA3\xBA" + chart.zodiac + "\r\n\r\n";  // 生肖：
    return lines;
}

}  // namespace corvane
