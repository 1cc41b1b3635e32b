#include "content/pages/AlmanacData.h"

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "text/EmbeddedText.h"

CORVANE_DECLARE_EMBEDDED(corvane_content_festivals)
CORVANE_DECLARE_EMBEDDED(corvane_content_solar_term_days)
CORVANE_DECLARE_EMBEDDED(corvane_content_day_yi_ji)

namespace corvane {
namespace {

constexpr std::string_view kStems = "甲乙丙丁戊己庚辛壬癸";
constexpr std::string_view kBranches = "子丑寅卯辰巳午未申酉戌亥";
constexpr std::string_view kWeekdays = "日一二三四五六";
constexpr std::string_view kTermNames =
    "小寒大寒立春雨水惊蛰春分清明谷雨立夏小满芒种夏至小暑大暑立秋处暑白露秋分寒露霜降立冬小雪大雪冬至";
constexpr std::string_view kNewYearsEve = "除夕";
constexpr std::string_view kColdFood = "寒食节";
constexpr int kQingMing = 6;
constexpr int kFirstTermYear = 1901;

long long dayNumber(const CalendarDate& date) { return daysFromCivil(date.year, date.month, date.day); }

int indexIn(std::string_view names, std::string_view character)
{
    for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
        if (names.substr(i, 2) == character) return static_cast<int>(i / 2);
    }
    return -1;
}

int numberOf(std::string_view digits)
{
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return digits.empty() ? -1 : value;
}

std::vector<std::string_view> splitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

template <typename Visit>
void forEachDataLine(std::string_view text, Visit&& visit)
{
    for (std::string_view line : splitOn(text, '\n')) {
        if (!line.empty() && line[0] != '#') visit(line);
    }
}

using MonthDay = std::pair<int, int>;
using NameTable = std::map<MonthDay, std::vector<std::string_view>>;

struct WeekFestival {
    int month, nth, weekday;  // nth 0 = the last in the month
    std::string_view name;
};

struct AlmanacTables {
    NameTable solar, memorial, lunar, lunarOther;
    std::vector<WeekFestival> week;
    std::vector<std::array<int, 24>> termDays;  // from kFirstTermYear
    std::array<std::pair<std::string_view, std::string_view>, 12 * 60> yiJi{};  // by month branch * 60 + day cycle
};

AlmanacTables load()
{
    AlmanacTables tables;
    forEachDataLine(CORVANE_EMBEDDED_TEXT(corvane_content_festivals), [&](std::string_view line) {
        std::vector<std::string_view> words = splitOn(line, ' ');
        if (words.size() < 3) return;
        std::vector<std::string_view> key = splitOn(words[1], '-');
        std::vector<std::string_view> names(words.begin() + 2, words.end());
        if (words[0] == "week" && key.size() == 3) {
            tables.week.push_back({numberOf(key[0]), numberOf(key[1]), numberOf(key[2]), names.front()});
            return;
        }
        if (key.size() != 2) return;
        MonthDay at{numberOf(key[0]), numberOf(key[1])};
        NameTable* table = words[0] == "solar"         ? &tables.solar
                           : words[0] == "memorial"    ? &tables.memorial
                           : words[0] == "lunar"       ? &tables.lunar
                           : words[0] == "lunar-other" ? &tables.lunarOther
                                                       : nullptr;
        if (table) (*table)[at] = std::move(names);
    });
    forEachDataLine(CORVANE_EMBEDDED_TEXT(corvane_content_solar_term_days), [&](std::string_view line) {
        std::vector<std::string_view> fields = splitOn(line, ' ');
        if (fields.size() != 25) return;
        std::array<int, 24> days{};
        for (int i = 0; i < 24; ++i) days[static_cast<std::size_t>(i)] = numberOf(fields[static_cast<std::size_t>(i) + 1]);
        tables.termDays.push_back(days);
    });
    // "寅 甲子|宜 words|忌 words"
    forEachDataLine(CORVANE_EMBEDDED_TEXT(corvane_content_day_yi_ji), [&](std::string_view line) {
        if (line.size() < 8 || line[2] != ' ' || line[7] != '|') return;
        int branch = indexIn(kBranches, line.substr(0, 2));
        int stem = indexIn(kStems, line.substr(3, 2));
        int dayBranch = indexIn(kBranches, line.substr(5, 2));
        std::vector<std::string_view> parts = splitOn(line.substr(8), '|');
        if (branch < 0 || stem < 0 || dayBranch < 0 || parts.size() != 2) return;
        int cycle = ((6 * stem - 5 * dayBranch) % 60 + 60) % 60;
        tables.yiJi[static_cast<std::size_t>(branch * 60 + cycle)] = {parts[0], parts[1]};
    });
    return tables;
}

const AlmanacTables& tables()
{
    static const AlmanacTables loaded = load();
    return loaded;
}

std::string_view termOn(const CalendarDate& date)
{
    const auto& rows = tables().termDays;
    int row = date.year - kFirstTermYear;
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    for (int i = 2 * (date.month - 1); i < 2 * date.month; ++i) {
        if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)] == date.day) {
            return kTermNames.substr(static_cast<std::size_t>(i) * 4, 4);
        }
    }
    return {};
}

void appendNames(std::vector<std::string_view>& to, const NameTable& table, MonthDay at)
{
    if (auto found = table.find(at); found != table.end()) to.insert(to.end(), found->second.begin(), found->second.end());
}

struct LunarFestivalDays {
    std::map<long long, std::vector<std::string_view>> festivals, otherDays;  // by day number
};

// The Gregorian days of the lunar festivals of the lunar years that touch [first, last].
LunarFestivalDays lunarFestivalDays(const CalendarDate& first, const CalendarDate& last)
{
    LunarFestivalDays days;
    auto place = [](std::map<long long, std::vector<std::string_view>>& to, const NameTable& table, int lunarYear) {
        for (const auto& [at, names] : table) {
            if (auto date = lunarToSolar(lunarYear, at.first, at.second, false)) {
                auto& slot = to[dayNumber(*date)];
                slot.insert(slot.end(), names.begin(), names.end());
            }
        }
    };
    for (int lunarYear = first.year - 1; lunarYear <= last.year; ++lunarYear) {
        place(days.festivals, tables().lunar, lunarYear);
        place(days.otherDays, tables().lunarOther, lunarYear);
        if (auto newYear = lunarToSolar(lunarYear + 1, 1, 1, false)) {
            days.festivals[dayNumber(*newYear) - 1].push_back(kNewYearsEve);
        }
    }
    return days;
}

void addWeekFestivals(AlmanacDay& day)
{
    int nth = (day.date.day + 6) / 7;
    bool last = day.date.day + 7 > daysInMonth(day.date.year, day.date.month);
    for (const auto& festival : tables().week) {
        if (festival.month != day.date.month || festival.weekday != day.weekday) continue;
        if (festival.nth == nth || (festival.nth == 0 && last)) day.festivals.push_back(festival.name);
    }
}

void addCalendarFacts(AlmanacDay& day)
{
    const CalendarDate& d = day.date;
    auto endOfDay = fourPillars({d.year, d.month, d.day, 23, 59, 59});
    auto noon = fourPillars({d.year, d.month, d.day, 12, 0, 0});
    auto lunar = lunarDateText({d.year, d.month, d.day, 12, 0, 0}, "%M\n%D");
    if (!endOfDay || !noon || !lunar) return;
    day.covered = true;
    std::size_t newline = lunar->find('\n');
    day.lunarMonth = lunar->substr(0, newline);
    day.lunarDay = lunar->substr(newline + 1);
    day.yearPillar = (*endOfDay)[0];
    day.monthPillar = (*endOfDay)[1];
    day.dayPillar = (*noon)[2];
    int monthBranch = indexIn(kBranches, std::string_view(day.monthPillar).substr(2, 2));
    int stem = indexIn(kStems, std::string_view(day.dayPillar).substr(0, 2));
    int branch = indexIn(kBranches, std::string_view(day.dayPillar).substr(2, 2));
    if (monthBranch >= 0 && stem >= 0 && branch >= 0) {
        int cycle = ((6 * stem - 5 * branch) % 60 + 60) % 60;
        std::tie(day.yi, day.ji) = tables().yiJi[static_cast<std::size_t>(monthBranch * 60 + cycle)];
    }
}

}  // namespace

CalendarDate addDays(const CalendarDate& date, long long days) { return civilFromDays(dayNumber(date) + days); }

long long daysBetween(const CalendarDate& from, const CalendarDate& to) { return dayNumber(to) - dayNumber(from); }

int daysInMonth(int year, int month)
{
    if (month < 1 || month > 12) return 0;
    int length = 31;
    while (length > 28 && !isValidDate(year, month, length)) --length;
    return length;
}

std::string_view weekdayName(int weekday) { return kWeekdays.substr(static_cast<std::size_t>(weekday % 7) * 2, 2); }

std::vector<std::string_view> fixedFestivalsOn(int month, int day)
{
    std::vector<std::string_view> names;
    appendNames(names, tables().solar, {month, day});
    return names;
}

std::vector<std::string_view> memorialDaysOn(int month, int day)
{
    std::vector<std::string_view> names;
    appendNames(names, tables().memorial, {month, day});
    return names;
}

std::vector<AlmanacDay> almanacDays(const CalendarDate& first, int count)
{
    std::vector<AlmanacDay> days;
    if (count <= 0 || !isValidDate(first.year, first.month, first.day)) return days;
    CalendarDate last = addDays(first, count - 1);
    LunarFestivalDays lunar = lunarFestivalDays(first, last);
    days.reserve(static_cast<std::size_t>(count));
    long long number = dayNumber(first);
    for (int i = 0; i < count; ++i, ++number) {
        AlmanacDay day;
        day.date = civilFromDays(number);
        day.weekday = weekdayOf(day.date);
        appendNames(day.festivals, tables().solar, {day.date.month, day.date.day});
        addWeekFestivals(day);
        if (auto found = lunar.festivals.find(number); found != lunar.festivals.end()) {
            day.festivals.insert(day.festivals.end(), found->second.begin(), found->second.end());
        }
        appendNames(day.otherDays, tables().memorial, {day.date.month, day.date.day});
        if (auto found = lunar.otherDays.find(number); found != lunar.otherDays.end()) {
            day.otherDays.insert(day.otherDays.end(), found->second.begin(), found->second.end());
        }
        day.solarTerm = termOn(day.date);
        if (termOn(civilFromDays(number + 1)) == kTermNames.substr(kQingMing * 4, 4)) day.otherDays.push_back(kColdFood);
        addCalendarFacts(day);
        days.push_back(std::move(day));
    }
    return days;
}

}  // namespace corvane
