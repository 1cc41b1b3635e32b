#include "shell/OwnerInputs.h"

#include "shell/Settings.h"

namespace corvane {

void saveOwnerInputs(const OwnerInputs& inputs)
{
    writeSettingIndex(SettingsSection, settingKeys::BirthYear, inputs.birthYearIndex);
    writeSettingIndex(SettingsSection, settingKeys::BirthMonth, inputs.birthMonthIndex);
    writeSettingIndex(SettingsSection, settingKeys::BirthDay, inputs.birthDayIndex);
    writeSettingIndex(SettingsSection, settingKeys::BirthHour, inputs.birthHourIndex);
    writeSetting(SettingsSection, settingKeys::OwnerSurname, inputs.surname);
    writeSetting(SettingsSection, settingKeys::OwnerGivenName, inputs.givenName);
    writeSettingIndex(SettingsSection, settingKeys::Sex, inputs.sexIndex);
}

}  // namespace corvane
