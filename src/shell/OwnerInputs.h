#pragma once
// The owner's name, sex and birth date as the settings file keeps them, for
// every window that shows them (the main window's owner row and the window
// "公司五行平衡取名法"): one year range, one validation rule, one set of keys.
// Indexes are drop-down item indexes.

#include <string>

namespace corvane {

class SettingsStore;

inline constexpr int kFirstBirthYear = 1949;
inline constexpr int kLastBirthYear = 2030;
inline constexpr int kBirthYearItems = kLastBirthYear - kFirstBirthYear + 1;
inline constexpr int kBirthHourItems = 25;  // 0 ... 23, then 24 = "未知" (the main window only)
inline constexpr int kUnknownBirthHour = 24;

struct CalendarDay {
    int year = 2000;
    int month = 1;  // 1 ... 12
    int day = 1;    // 1 ... 31
};

struct OwnerInputs {
    int birthYearIndex = 0;   // 0 = 1949 ... 81 = 2030
    int birthMonthIndex = 0;  // 0 = January
    int birthDayIndex = 0;    // 0 = day 1
    int birthHourIndex = 0;   // 0 ... 23; 24 = unknown
    std::string surname;      // GBK
    std::string givenName;    // GBK
    int sexIndex = 0;         // 0 male, 1 female

    bool operator==(const OwnerInputs&) const = default;
};

// Today's date as the birth date, hour 0, male, no name; a year outside the list
// takes its nearest end.
OwnerInputs defaultOwnerInputs(const CalendarDay& today);
// The stored inputs; a value that is missing, not plain digits or outside its
// list takes its default.
OwnerInputs readOwnerInputs(const SettingsStore& settings, const CalendarDay& today);
// Writes "选项18", "选项21", "选项22", "选项23", "老板姓名1", "老板姓名2" and
// "选项sx", in this order, to section "Corvane" in one replace of the file.
void saveOwnerInputs(SettingsStore& settings, const OwnerInputs& inputs);

CalendarDay localToday();

}  // namespace corvane
