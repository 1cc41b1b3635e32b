#pragma once
// The Chinese calendar behind the birth chart: lunar dates, the Gregorian date of
// a lunar date and the four sexagenary pillars of a date and hour, all in Beijing
// time. It is exact for Gregorian dates from 1901-02-19 to 2048-12-31, built from
// compiled-in tables of the 节 moments (to the second) and of the lunar years.
// Outside that range every calendar query answers std::nullopt: no guessed chart.
//
// Conventions: the year pillar changes at the moment of 立春 and the month pillar
// at the moment of each 节; the day pillar follows the unbroken sixty-day cycle
// (1901-01-01 is 己卯) and from 23:00 on is already that of the next day; the hour
// branch covers two hours (23:00-0:59 子 ... 21:00-22:59 亥). All texts are GBK.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct CalendarDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Proleptic Gregorian validity, years 1..9999.
bool isValidDate(int year, int month, int day);
bool isValidDateTime(const CalendarDateTime& dateTime);

// Reads a text of the form "2008年9月10日15时" (GBK); each number is plain decimal
// digits, optionally surrounded by blanks. Fails for any other text and for an
// impossible date or an hour outside 0-23.
std::optional<CalendarDateTime> dateTimeFromSolarText(std::string_view solarText);

// 0 = Sunday ... 6 = Saturday, for any valid date.
int weekdayOf(const CalendarDate& date);

// The Gregorian dates the calendar answers for, and a GBK text naming them.
inline constexpr CalendarDate CalendarFirstDate{1901, 2, 19};
inline constexpr CalendarDate CalendarLastDate{2048, 12, 31};
bool calendarCovers(const CalendarDate& date);

// The pattern with "%Y" replaced by the sexagenary name of the year pillar's year,
// "%M" by the lunar month name (正月 ... 十月, 冬月, 腊月; 闰 before a leap month),
// "%D" by the lunar day name (初一 ... 二十, 廿一 ... 三十) and "%S" by the zodiac animal.
std::optional<std::string> lunarDateText(const CalendarDateTime& dateTime, std::string_view pattern);

// The Gregorian date of a lunar date; nullopt when the lunar year is not covered
// or that month (or leap month) or day does not exist in it.
std::optional<CalendarDate> lunarToSolar(int lunarYear, int lunarMonth, int lunarDay, bool leap);

// Year, month, day and hour pillar, each stem + branch (two characters).
std::optional<std::array<std::string, 4>> fourPillars(const CalendarDateTime& dateTime);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(int year, int month, int day);
CalendarDate civilFromDays(long long days);

}  // namespace corvane
