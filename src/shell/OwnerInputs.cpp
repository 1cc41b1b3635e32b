/*
 * Keeps the owner row's settings: defaults built from a calendar day, a read through SettingsStore
 * that checks each index against its list size, a single write of all seven values, and today's
 * local date.
 */
#include "shell/OwnerInputs.h"

#include <algorithm>
#include <ctime>

#include "shell/SettingsStore.h"

namespace corvane {

OwnerInputs defaultOwnerInputs(const CalendarDay& today)
{
    OwnerInputs inputs;
    // Years outside the list are clamped to it, so 1940 gives index 0 and 2035 gives 81. The hour,
    // the sex and the names keep their member defaults.
    inputs.birthYearIndex = std::clamp(today.year - kFirstBirthYear, 0, kBirthYearItems - 1);
    inputs.birthMonthIndex = std::clamp(today.month - 1, 0, 11);
    inputs.birthDayIndex = std::clamp(today.day - 1, 0, 30);
    return inputs;
}

OwnerInputs readOwnerInputs(const SettingsStore& settings, const CalendarDay& today)
{
    OwnerInputs inputs = defaultOwnerInputs(today);
    // The last argument is the list size, and the value computed from today stands in when the
    // stored one is unusable.
    inputs.birthYearIndex = settings.index(SettingsSection, settingKeys::BirthYear, inputs.birthYearIndex,
                                           kBirthYearItems);
    inputs.birthMonthIndex = settings.index(SettingsSection, settingKeys::BirthMonth, inputs.birthMonthIndex, 12);
    inputs.birthDayIndex = settings.index(SettingsSection, settingKeys::BirthDay, inputs.birthDayIndex, 31);
    inputs.birthHourIndex = settings.index(SettingsSection, settingKeys::BirthHour, inputs.birthHourIndex,
                                           kBirthHourItems);
    inputs.sexIndex = settings.index(SettingsSection, settingKeys::Sex, inputs.sexIndex, 2);
    // Names are stored as GBK and read back unchanged, with an empty string when missing.
    inputs.surname = settings.value(SettingsSection, settingKeys::OwnerSurname, "");
    inputs.givenName = settings.value(SettingsSection, settingKeys::OwnerGivenName, "");
    return inputs;
}

void saveOwnerInputs(SettingsStore& settings, const OwnerInputs& inputs)
{
    // All seven keys go out in one write, rather than one write per key.
    settings.write(SettingsSection, {
                                        {settingKeys::BirthYear, std::to_string(inputs.birthYearIndex)},
                                        {settingKeys::BirthMonth, std::to_string(inputs.birthMonthIndex)},
                                        {settingKeys::BirthDay, std::to_string(inputs.birthDayIndex)},
                                        {settingKeys::BirthHour, std::to_string(inputs.birthHourIndex)},
                                        {settingKeys::OwnerSurname, inputs.surname},
                                        {settingKeys::OwnerGivenName, inputs.givenName},
                                        {settingKeys::Sex, std::to_string(inputs.sexIndex)},
                                    });
}

CalendarDay localToday()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so tm_year 124 and tm_mon 2 give 2024 and month
    // 3.
    return CalendarDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace corvane
