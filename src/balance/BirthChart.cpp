/*
 * Turns the four typed date fields into the owner's birth chart and formats it as report lines.
 * computeBirthChart joins the fields into one solar text and hands it to the calendar, which
 * parses it and answers the lunar date, zodiac, lunar new year and four pillars. It then looks
 * each pillar up in the nayin and element tables here. A text that cannot be parsed gives
 * NoSuchTimeText, while a date the calendar does not cover gives OutsideCalendarText.
 * birthChartLines only formats a chart that computeBirthChart has already filled.
 */
#include "balance/BirthChart.h"

#include "balance/ChineseCalendar.h"
#include "text/TextOperations.h"

namespace corvane {

const std::string_view NoSuchTimeText = "所选时间不存在";
const std::string_view OutsideCalendarText = "所选时间超出历法范围(1901年2月19日至2048年12月31日)";
namespace {

// Branch and hour, one line each, searched from the top.
constexpr std::string_view kHourBranchTable =
    "子 0\r\n丑 1\r\n丑 2\r\n寅 3\r\n寅 4\r\n卯 5\r\n卯 6\r\n辰 7\r\n"
    "辰 8\r\n巳 9\r\n巳 10\r\n午 11\r\n午 12\r\n未 13\r\n未 14\r\n申 15\r\n"
    "申 16\r\n酉 17\r\n酉 18\r\n戌 19\r\n戌 20\r\n亥 21\r\n亥 22\r\n子 23\r\n";

// 天干： 甲木 乙木 ... 地支： 子水 丑土 ..., one per line.
constexpr std::string_view kStemBranchElementTable =
    "天干：\r\n甲木\r\n乙木\r\n丙火\r\n丁火\r\n戊土\r\n己土\r\n庚金\r\n辛金\r\n壬水\r\n癸水\r\n"
    "地支：\r\n子水\r\n丑土\r\n寅木\r\n卯木\r\n辰土\r\n巳火\r\n午火\r\n未土\r\n申金\r\n酉金\r\n"
    "戌土\r\n亥水\r\n";

// Thirty entries in cycle order, separated by full-width commas, a blank line after every second.
constexpr std::string_view kNayinTable =
    "甲子乙丑海中金，丙寅丁卯炉中火，\r\n\r\n"
    "戊辰己巳大林木，庚午辛未路旁土，\r\n\r\n"
    "壬申癸酉剑锋金，甲戌乙亥山头火，\r\n\r\n"
    "丙子丁丑涧下水，戊寅己卯城头土，\r\n\r\n"
    "庚辰辛巳白腊金，壬午癸未杨柳木，\r\n\r\n"
    "甲申乙酉泉中水，丙戌丁亥屋上土，\r\n\r\n"
    "戊子己丑霹雳火，庚寅辛卯松柏木，\r\n\r\n"
    "壬辰癸巳长流水，甲午乙未沙中金，\r\n\r\n"
    "丙申丁酉山下火，戊戌己亥平地木，\r\n\r\n"
    "庚子辛丑壁上土，壬寅癸卯金箔金，\r\n\r\n"
    "甲辰乙巳覆灯火，丙午丁未天河水，\r\n\r\n"
    "戊申己酉大驿土，庚戌辛亥钗钏金，\r\n\r\n"
    "壬子癸丑桑柘木，甲寅乙卯大溪水，\r\n\r\n"
    "丙辰丁巳沙中土，戊午己未天上火，\r\n\r\n"
    "庚申辛酉石榴木，壬戌癸亥大海水";

constexpr std::string_view kComma = "，";
constexpr std::string_view kElementOrder = "金木水火土";
constexpr std::string_view kUnknown = "未知";
constexpr std::string_view kYear = "年";
constexpr std::string_view kMonth = "月";
constexpr std::string_view kDay = "日";
constexpr std::string_view kHour = "时";
constexpr std::string_view kWeekdays[] = {
    "星期日", "星期一", "星期二", "星期三",
    "星期四", "星期五", "星期六"};
constexpr std::string_view kCrLf = "\r\n";

// Joins the four parts with two blanks between them, so 戊子, 辛酉, 癸丑, 庚申 becomes 戊子  辛酉  癸丑  庚申.
std::string joinedWithTwoBlanks(const std::array<std::string, 4>& parts)
{
    return parts[0] + "  " + parts[1] + "  " + parts[2] + "  " + parts[3];
}

}  // namespace

// Answers the branch of the first line whose number equals the hour, so 23 finds 子 on the last
// line and 0 finds 子 on the first. A number on no line falls through to 未知.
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

// findText is used as a 1-based position, below 1 when absent. The element is whatever follows the
// character up to the next CR LF, so 甲 gives 木 from the line 甲木; an absent character gives an
// empty text.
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
        // The pillar may be either pair of an entry, so 乙丑 finds 甲子乙丑海中金. A GBK character is two
        // bytes, so the last six bytes are the name 海中金 and the last two are its element 金. The
        // size check keeps both substr calls inside the entry.
        if (!pillar.empty() && entry.size() >= 6 && findText(entry, pillar) >= 1)
            return {std::string(entry), std::string(entry.substr(entry.size() - 6)),
                    std::string(entry.substr(entry.size() - 2))};
        if (comma < 1) break;
        // The last entry has no comma, so the loop ends there.
        rest = rest.substr(static_cast<std::size_t>(comma - 1) + kComma.size());
    }
    return {};
}

BirthChartResult computeBirthChart(std::string_view yearText, std::string_view monthText, std::string_view dayText,
                                   std::string_view hourText)
{
    BirthChartResult result;
    BirthChart& chart = result.chart;
    // The fields are joined with 年月日时 so that the calendar's parser can read them back; minute and
    // second stay zero.
    chart.solarText = std::string(yearText) + std::string(kYear) + std::string(monthText) + std::string(kMonth) +
                      std::string(dayText) + std::string(kDay) + std::string(hourText) + std::string(kHour);
    auto dateTime = dateTimeFromSolarText(chart.solarText);
    // Unparsable fields, an impossible date or an hour outside 0-23 all stop here, before any
    // calendar table is read.
    if (!dateTime) {
        result.failure = NoSuchTimeText;
        return result;
    }
    CalendarDate date{dateTime->year, dateTime->month, dateTime->day};
    auto lunarDate = lunarDateText(*dateTime, "%Y年%M%D");
    auto zodiac = lunarDateText(*dateTime, "%S");
    // This is the new year of the lunar year numbered like the typed Gregorian year, so a January
    // birth still shows that year's 春节.
    auto newYear = lunarToSolar(dateTime->year, 1, 1, false);
    auto pillars = fourPillars(*dateTime);
    // Each of these answers nullopt outside the covered range, and then no partial chart is
    // returned.
    if (!lunarDate || !zodiac || !newYear || !pillars) {
        result.failure = OutsideCalendarText;
        return result;
    }

    chart.weekday = kWeekdays[weekdayOf(date)];
    chart.hourBranch = hourBranchOf(dateTime->hour);
    chart.lunarText = *lunarDate + std::string(kDay) + chart.hourBranch + std::string(kHour);
    std::string newYearText = std::to_string(newYear->year) + std::string(kYear) + std::to_string(newYear->month) +
                              std::string(kMonth) + std::to_string(newYear->day) + std::string(kDay);
    // Only the month and day are kept: 2008年2月7日 becomes 2月7日.
    chart.springFestival = textAfter(newYearText, kYear);
    chart.pillars = *pillars;
    std::array<std::string, 4> elementPairs;
    for (std::size_t i = 0; i < 4; ++i) {
        NayinEntry nayin = nayinOf(chart.pillars[i]);
        chart.nayin[i] = nayin.name;
        chart.nayinElement[i] = nayin.element;
        std::string_view pillar = chart.pillars[i];
        // Bytes 0-1 of a pillar are the stem and bytes 2-3 the branch, so 戊子 gives 土水.
        elementPairs[i] = stemBranchElement(pillar.substr(0, 2)) + stemBranchElement(pillar.substr(2, 2));
    }
    chart.pillarElements = joinedWithTwoBlanks(elementPairs);
    // Steps two bytes at a time through the five elements. For 土水 金金 水土 金金, neither 木 nor 火
    // appears, so missingElements becomes 木火.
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
    lines += "公历：" + chart.solarText + "(" + chart.weekday + ")\r\n";  // 公历：
    lines += "农历：" + chart.lunarText + "\r\n";                          // 农历：
    lines += "春节：" + chart.springFestival + "\r\n";                     // 春节：
    lines += "天运五行：" + chart.nayinElement[0] + "\r\n";    // 天运五行：
    lines += "纳音：" + joinedWithTwoBlanks(chart.nayin) + "\r\n";         // 纳音：
    lines += "八字：" + joinedWithTwoBlanks(chart.pillars) + "\r\n";       // 八字：
    lines += "五行：" + chart.pillarElements;
    // The parenthesised note is added only when at least one element is missing.
    if (!chart.missingElements.empty()) lines += " (五行缺" + chart.missingElements + ")";  // (五行缺
    lines += "\r\n";
    lines += "生肖：" + chart.zodiac + "\r\n\r\n";  // 生肖：
    return lines;
}

}  // namespace corvane
