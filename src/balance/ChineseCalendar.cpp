/*
 * Answers Chinese calendar questions from two embedded text tables, which are parsed once on first
 * use into a shared CalendarTables. The solar-term table gives twelve 节 moments a year; a search
 * over them finds the year and month pillars. The lunar-year table gives each year's new-year day,
 * leap month and month lengths; walking it maps a Gregorian date to a lunar month and day, or
 * back. The day and hour pillars come from plain arithmetic on day counts. The pillar and
 * lunar-date queries first pass through isValidDateTime and calendarCovers, and answer nullopt
 * outside them.
 */
#include "balance/ChineseCalendar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/EmbeddedText.h"
#include "text/TextOperations.h"

CORVANE_DECLARE_EMBEDDED(corvane_balance_solar_terms)
CORVANE_DECLARE_EMBEDDED(corvane_balance_lunar_years)

namespace corvane {
namespace {

constexpr std::string_view kStems = "甲乙丙丁戊己庚辛壬癸";
constexpr std::string_view kBranches =
    "子丑寅卯辰巳午未申酉戌亥";
constexpr std::string_view kAnimals =
    "鼠牛虎兔龙蛇马羊猴鸡狗猪";
// 正 二 三 四 五 六 七 八 九 十 冬 腊: the first character of each month name.
constexpr std::string_view kMonthNumerals =
    "正二三四五六七八九十冬腊";
// 一 ... 十 for the day names.
constexpr std::string_view kDigits =
    "一二三四五六七八九十";
constexpr std::string_view kYear = "年";
constexpr std::string_view kMonth = "月";
constexpr std::string_view kDay = "日";
constexpr std::string_view kHour = "时";
constexpr std::string_view kLeap = "闰";
constexpr std::string_view kFirstTen = "初";
constexpr std::string_view kTwenty = "廿";
constexpr std::string_view kThirty = "三十";

// Names are GBK, two bytes a character, so index 11 of kBranches is bytes 22-23, 亥.
std::string_view pick(std::string_view names, int index) { return names.substr(2 * static_cast<std::size_t>(index), 2); }

// Unlike %, the result is never negative: floorMod(-1, 12) is 11, which puts the 丑 month eleven
// months after 寅.
int floorMod(long long value, int modulus)
{
    long long r = value % modulus;
    return static_cast<int>(r < 0 ? r + modulus : r);
}


long long daysOf(const CalendarDate& date) { return daysFromCivil(date.year, date.month, date.day); }

long long secondsOf(const CalendarDateTime& t)
{
    // No time zone shift is applied, so typed times and table moments compare as they stand.
    return daysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

struct LunarYearFacts {
    int year = 0;
    long long newYearDay = 0;  // days since 1970-01-01
    int leapMonth = 0;
    std::vector<int> monthLengths;  // the leap month right after the month it repeats
};

struct CalendarTables {
    int firstJieYear = 0;
    std::vector<long long> jieMoments;  // 12 a year, 小寒 ... 大雪, seconds since 1970
    std::vector<LunarYearFacts> lunarYears;
};

// Small readers for the compiled-in tables: space-separated fields, '#' comments.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\r') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

int digitsValue(std::string_view text)
{
    int value = 0;
    // Every byte must be a digit; any other byte gives a meaningless value.
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

template <typename Visit>
void forEachDataLine(std::string_view text, Visit&& visit)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Empty lines and lines starting with # are skipped; text after the last newline still
        // counts as a line.
        if (!line.empty() && line[0] != '#') visit(fieldsOf(line));
        start = end + 1;
    }
}

CalendarTables loadTables()
{
    CalendarTables tables;
    forEachDataLine(CORVANE_EMBEDDED_TEXT(corvane_balance_solar_terms), [&](const std::vector<std::string_view>& f) {
        // A solar-term line is the year followed by twelve DDHHMMSS fields, one per Gregorian
        // month. The first such line fixes firstJieYear, and later lines must follow year by year,
        // since pillarIndexes turns a position into a year by dividing by 12.
        if (f.size() != 13) return;
        int year = digitsValue(f[0]);
        if (tables.jieMoments.empty()) tables.firstJieYear = year;
        for (int month = 1; month <= 12; ++month) {
            std::string_view m = f[static_cast<std::size_t>(month)];
            CalendarDateTime t{year, month, digitsValue(m.substr(0, 2)), digitsValue(m.substr(2, 2)),
                               digitsValue(m.substr(4, 2)), digitsValue(m.substr(6, 2))};
            tables.jieMoments.push_back(secondsOf(t));
        }
    });
    forEachDataLine(CORVANE_EMBEDDED_TEXT(corvane_balance_lunar_years), [&](const std::vector<std::string_view>& f) {
        // A lunar-year line holds the year, the MMDD of its new-year day, the leap month number (0
        // for none) and one character per month: 1 means 30 days and any other character 29.
        if (f.size() != 4) return;
        LunarYearFacts facts;
        facts.year = digitsValue(f[0]);
        facts.newYearDay = daysFromCivil(facts.year, digitsValue(f[1].substr(0, 2)), digitsValue(f[1].substr(2, 2)));
        facts.leapMonth = digitsValue(f[2]);
        for (char c : f[3]) facts.monthLengths.push_back(c == '1' ? 30 : 29);
        tables.lunarYears.push_back(std::move(facts));
    });
    return tables;
}

const CalendarTables& tables()
{
    // Parsed on the first call only; a function-local static makes that initialisation run once,
    // even across threads.
    static const CalendarTables loaded = loadTables();
    return loaded;
}

// Month number (1..12) and leap flag of the month at `index` of a lunar year.
std::pair<int, bool> monthAt(const LunarYearFacts& facts, int index)
{
    // With leapMonth 4, indexes 0-3 are months 1-4, index 4 is the leap 4th month and index 5 is
    // month 5.
    if (facts.leapMonth == 0 || index < facts.leapMonth) return {index + 1, false};
    if (index == facts.leapMonth) return {facts.leapMonth, true};
    return {index, false};
}

struct LunarDay {
    int month = 0;
    bool leap = false;
    int day = 0;
};

std::optional<LunarDay> lunarDayOf(const CalendarDate& date)
{
    const auto& years = tables().lunarYears;
    long long days = daysOf(date);
    // upper_bound finds the first lunar year that starts after the date, so the year before it
    // holds the date; lunarYears must be in ascending order. A date before the first new year
    // gives nullopt.
    auto after = std::upper_bound(years.begin(), years.end(), days,
                                  [](long long d, const LunarYearFacts& y) { return d < y.newYearDay; });
    if (after == years.begin()) return std::nullopt;
    const LunarYearFacts& facts = *(after - 1);
    long long offset = days - facts.newYearDay;
    for (int i = 0; i < static_cast<int>(facts.monthLengths.size()); ++i) {
        int length = facts.monthLengths[static_cast<std::size_t>(i)];
        // Each month's length is subtracted until the offset fits: with months of 30 and 29 days,
        // offset 35 lands on day 6 of the second month.
        if (offset < length) {
            auto [month, leap] = monthAt(facts, i);
            return LunarDay{month, leap, static_cast<int>(offset) + 1};
        }
        offset -= length;
    }
    return std::nullopt;  // after the last lunar year of the table
}

std::string monthName(int month, bool leap)
{
    std::string name = leap ? std::string(kLeap) : std::string();
    name += pick(kMonthNumerals, month - 1);
    name += kMonth;
    return name;
}

std::string dayName(int day)
{
    // Day 5 gives 初五, 15 gives 十五, 25 gives 廿五 and 30 gives 三十.
    if (day <= 10) return std::string(kFirstTen) + std::string(pick(kDigits, day - 1));
    if (day < 20) return std::string(pick(kDigits, 9)) + std::string(pick(kDigits, day - 11));
    if (day == 20) return std::string(pick(kDigits, 1)) + std::string(pick(kDigits, 9));  // 二十: 廿 alone is twenty
    if (day < 30) return std::string(kTwenty) + std::string(pick(kDigits, day - 21));
    return std::string(kThirty);
}

std::string pillarName(int stem, int branch) { return std::string(pick(kStems, stem)) + std::string(pick(kBranches, branch)); }

struct PillarIndexes {
    int yearStem, yearBranch, monthStem, monthBranch, dayStem, dayBranch, hourStem, hourBranch;
};

std::optional<PillarIndexes> pillarIndexes(const CalendarDateTime& t)
{
    if (!isValidDateTime(t) || !calendarCovers({t.year, t.month, t.day})) return std::nullopt;
    const CalendarTables& data = tables();
    long long moment = secondsOf(t);
    // This finds the last 节 at or before the moment, so a time exactly at a 节 already belongs to
    // the new month.
    auto after = std::upper_bound(data.jieMoments.begin(), data.jieMoments.end(), moment);
    if (after == data.jieMoments.begin()) return std::nullopt;
    auto jieIndex = static_cast<int>(after - data.jieMoments.begin()) - 1;
    // Index 0 is 小寒 of firstJieYear, so index 20 is jie 8, 白露, of the following year.
    int jieYear = data.firstJieYear + jieIndex / 12;
    int jie = jieIndex % 12;  // 0 = 小寒 (January) ... 11 = 大雪

    PillarIndexes p{};
    int year = jie == 0 ? jieYear - 1 : jieYear;  // 小寒 to 立春 still belongs to the year before
    // Year 4 is a 甲子 year, so year - 4 gives both indexes: for 2008 the value 2004 gives stem 4
    // (戊) and branch 0 (子).
    p.yearStem = floorMod(year - 4, 10);
    p.yearBranch = floorMod(year - 4, 12);
    p.monthBranch = (jie + 1) % 12;  // 小寒 opens 丑, 立春 寅, ... 大雪 子
    int monthsFromTiger = floorMod(p.monthBranch - 2, 12);
    // The 寅 month's stem follows from the year stem, and later months count on from it. For a date
    // after 白露 in 2008, the branch is 9 (酉), seven months on from 寅, and the stem is (4*2+2+7)%10
    // = 7 (辛).
    p.monthStem = ((p.yearStem % 5) * 2 + 2 + monthsFromTiger) % 10;
    // From 23:00 on, the day count is one higher, so the late 子 hour takes the next day's pillar.
    long long dayNumber = daysFromCivil(t.year, t.month, t.day) - daysFromCivil(1901, 1, 1) + (t.hour >= 23 ? 1 : 0);
    int cycle = floorMod(dayNumber + 15, 60);  // 1901-01-01 is 己卯, number 15 of the cycle
    p.dayStem = cycle % 10;
    // One sixty-cycle number gives both indexes; 49, for example, gives stem 9 (癸) and branch 1
    // (丑).
    p.dayBranch = cycle % 12;
    p.hourBranch = ((t.hour + 1) / 2) % 12;
    // Hours 23 and 0 give branch 0 (子) and hour 15 gives 8 (申). The stem counts on from the day
    // stem, so a 癸 day with a 申 hour gives (4*2+8)%10 = 6 (庚).
    p.hourStem = ((p.dayStem % 5) * 2 + p.hourBranch) % 10;
    return p;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Plain decimal digits, blanks allowed around them; at most 9 digits.
std::optional<int> readCalendarNumber(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    // Nine digits at most keeps the value within int, since 999999999 fits; an empty or all-blank
    // text fails.
    if (begin == end || end - begin > 9) return std::nullopt;
    int value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool isValidDate(int year, int month, int day)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int length = kLengths[month - 1] + (month == 2 && leapYear ? 1 : 0);
    return day <= length;
}

bool isValidDateTime(const CalendarDateTime& t)
{
    return isValidDate(t.year, t.month, t.day) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

std::optional<CalendarDateTime> dateTimeFromSolarText(std::string_view solarText)
{
    CalendarDateTime t;
    int* targets[] = {&t.year, &t.month, &t.day, &t.hour};
    const std::string_view markers[] = {kYear, kMonth, kDay, kHour};
    std::string_view rest = solarText;
    for (int i = 0; i < 4; ++i) {
        long position = findText(rest, markers[i]);
        if (position < 1) return std::nullopt;
        // Each number is the text between the previous marker and this one, so 2008年9月10日15时
        // yields 2008, 9, 10 and 15.
        auto number = readCalendarNumber(rest.substr(0, static_cast<std::size_t>(position - 1)));
        if (!number) return std::nullopt;
        *targets[i] = *number;
        rest = rest.substr(static_cast<std::size_t>(position - 1) + markers[i].size());
    }
    // Any text after 时 fails the parse.
    if (!rest.empty() || !isValidDateTime(t)) return std::nullopt;
    return t;
}

int weekdayOf(const CalendarDate& date) { return floorMod(daysOf(date) + 4, 7); }  // 1970-01-01 was a Thursday

bool calendarCovers(const CalendarDate& date)
{
    if (!isValidDate(date.year, date.month, date.day)) return false;
    long long days = daysOf(date);
    // The range is compared as day counts, so both ends are included.
    return days >= daysOf(CalendarFirstDate) && days <= daysOf(CalendarLastDate);
}

std::optional<std::string> lunarDateText(const CalendarDateTime& dateTime, std::string_view pattern)
{
    auto p = pillarIndexes(dateTime);
    if (!p) return std::nullopt;
    auto lunar = lunarDayOf({dateTime.year, dateTime.month, dateTime.day});
    if (!lunar) return std::nullopt;
    // %Y comes from the year pillar, which changes at 立春, while %M and %D come from the lunar-year
    // table, which changes at the new year. Between those two dates the year name and the month
    // name belong to different years.
    std::string text = replaceAllText(pattern, "%Y", pillarName(p->yearStem, p->yearBranch));
    text = replaceAllText(text, "%M", monthName(lunar->month, lunar->leap));
    text = replaceAllText(text, "%D", dayName(lunar->day));
    return replaceAllText(text, "%S", pick(kAnimals, p->yearBranch));
}

std::optional<CalendarDate> lunarToSolar(int lunarYear, int lunarMonth, int lunarDay, bool leap)
{
    const auto& years = tables().lunarYears;
    auto found = std::find_if(years.begin(), years.end(), [&](const LunarYearFacts& y) { return y.year == lunarYear; });
    if (found == years.end()) return std::nullopt;
    long long day = found->newYearDay;
    for (int i = 0; i < static_cast<int>(found->monthLengths.size()); ++i) {
        int length = found->monthLengths[static_cast<std::size_t>(i)];
        auto [month, isLeap] = monthAt(*found, i);
        // The lengths are added in table order, and both the number and the leap flag must match,
        // so a leap month the year lacks gives nullopt.
        if (month == lunarMonth && isLeap == leap) {
            if (lunarDay < 1 || lunarDay > length) return std::nullopt;
            return civilFromDays(day + lunarDay - 1);
        }
        day += length;
    }
    return std::nullopt;
}

std::optional<std::array<std::string, 4>> fourPillars(const CalendarDateTime& dateTime)
{
    auto p = pillarIndexes(dateTime);
    if (!p) return std::nullopt;
    return std::array<std::string, 4>{pillarName(p->yearStem, p->yearBranch), pillarName(p->monthStem, p->monthBranch),
                                      pillarName(p->dayStem, p->dayBranch), pillarName(p->hourStem, p->hourBranch)};
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(int year, int month, int day)
{
    long long y = year - (month <= 2 ? 1 : 0);
    // Counts years from 1 March so the leap day falls at the year's end. Era is a 400-year block
    // of 146097 days, floored for negative years. Subtracting 719468 makes 1970-01-01 give 0.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate civilFromDays(long long days)
{
    // The reverse path moves to the same March-based count, splits it into era, year of era and
    // day of year, and maps back to a January-based month; 0 gives 1970-01-01.
    days += 719468;
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long doe = days - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

}  // namespace corvane
