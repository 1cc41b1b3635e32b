#pragma once
// The almanac facts of a day for the calendar pages: lunar date, pillars, solar
// term, festivals and memorial days, and 宜/忌, from the program's calendar and
// the tables generated into data/content. Tables load once; thread-safe.

#include <string>
#include <string_view>
#include <vector>

#include "balance/ChineseCalendar.h"

namespace corvane {

struct AlmanacDay {
    CalendarDate date;
    int weekday = 0;                            // 0 = Sunday
    std::vector<std::string_view> festivals;    // solar, week-day and lunar festivals, 除夕
    std::vector<std::string_view> otherDays;    // memorial days, traditional lunar days, 寒食节
    std::string_view solarTerm;                 // empty when none falls on the day (1901..2048)
    // Only inside the calendar's range (calendarCovers); empty elsewhere.
    bool covered = false;
    std::string lunarMonth;                     // 正月 .. 腊月, 闰 before a leap month
    std::string lunarDay;                       // 初一 .. 三十
    // Year and month pillars as an almanac prints them for the day (a 节 falling
    // on it already counts), and the day pillar.
    std::string yearPillar, monthPillar, dayPillar;
    std::string_view yi, ji;                    // words separated by spaces
};

// `count` consecutive days from `first` (a valid date).
std::vector<AlmanacDay> almanacDays(const CalendarDate& first, int count);

// Festivals and memorial days that keep their Gregorian date every year.
std::vector<std::string_view> fixedFestivalsOn(int month, int day);
std::vector<std::string_view> memorialDaysOn(int month, int day);

// Calendar arithmetic on valid Gregorian dates.
CalendarDate addDays(const CalendarDate& date, long long days);
long long daysBetween(const CalendarDate& from, const CalendarDate& to);
int daysInMonth(int year, int month);

// "日" "一" .. "六" for 0 = Sunday .. 6.
std::string_view weekdayName(int weekday);

}  // namespace corvane
