#include "shell/SettingsStore.h"

#include <utility>

#include "shell/ProductInfo.h"
#include "text/TextOperations.h"

namespace corvane {

SettingsStore::SettingsStore() : m_locations(findSettingsLocations()), m_dataDirectory(m_locations.dataDirectory)
{
    readIniFile(m_locations.settingsFile, m_content);
}

std::string SettingsStore::programDataDirectory() const { return m_dataDirectory + std::string(ProductName) + "/"; }

std::string SettingsStore::filePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_locations.settingsFile;
}

std::string SettingsStore::takeNotice()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_locations.notice, std::string());
}

std::string SettingsStore::value(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return readIniTextValue(m_content, section, key, defaultValue);
}

int SettingsStore::index(std::string_view section, std::string_view key, int defaultIndex) const
{
    // No sentinel can collide with a stored text: a value never holds a line break.
    constexpr std::string_view absent = "\n";
    std::string stored = value(section, key, absent);
    return stored == absent ? defaultIndex : readNumberField(stored);
}

int SettingsStore::index(std::string_view section, std::string_view key, int defaultIndex, int itemCount) const
{
    std::string stored = value(section, key, "");
    // Plain digits naming an item of the list; anything else is not a choice the list ever made.
    if (stored.empty() || stored.size() > 9 || stored.find_first_not_of("0123456789") != std::string::npos)
        return defaultIndex;
    int number = std::stoi(stored);
    return number < itemCount ? number : defaultIndex;
}

// One save at a time; a save that fails where the settings live is tried once
// more in the fallback file, which then holds the settings for the rest of the run.
template <typename Save>
bool SettingsStore::save(Save save)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string written;
    if (save(m_locations.settingsFile, written) ||
        (moveSettingsToFallback(m_locations) && save(m_locations.settingsFile, written))) {
        m_content = std::move(written);
        return true;
    }
    return false;
}

bool SettingsStore::write(std::string_view section, std::string_view key, std::string_view value)
{
    return save([&](const std::string& path, std::string& written) {
        return writeIniValue(path, section, key, value, &written);
    });
}

bool SettingsStore::write(std::string_view section, const std::vector<IniEntry>& entries)
{
    return save([&](const std::string& path, std::string& written) {
        return writeIniValues(path, section, entries, &written);
    });
}

bool SettingsStore::writeIndex(std::string_view section, std::string_view key, int index)
{
    return write(section, key, std::to_string(index));
}

bool SettingsStore::remove(std::string_view section, std::string_view key)
{
    return save([&](const std::string& path, std::string& written) {
        return deleteIniValue(path, section, key, &written);
    });
}

}  // namespace corvane
