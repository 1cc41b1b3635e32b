#pragma once
// The owner row of the main window as the settings file keeps it: birth date
// and hour, name and sex. Indexes are drop-down item indexes (-1: no item).

#include <string>

namespace corvane {

struct OwnerInputs {
    int birthYearIndex = -1;   // 0 = 1949 ... 81 = 2030
    int birthMonthIndex = -1;  // 0 = January
    int birthDayIndex = -1;    // 0 = day 1
    int birthHourIndex = -1;   // 0 ... 23; 24 = unknown
    std::string surname;       // GBK
    std::string givenName;     // GBK
    int sexIndex = -1;         // 0 male, 1 female
};

// Writes "选项18", "选项21", "选项22", "选项23", "老板姓名1", "老板姓名2" and
// "选项sx", in this order, to section "Corvane" of the settings file.
void saveOwnerInputs(const OwnerInputs& inputs);

}  // namespace corvane
