#pragma once
// The settings of one run: found and read once when the desktop program or a
// command starts, then handed by reference to every window, controller and
// service that reads or saves a setting. Nothing else opens the settings file.
//
// Reads come from the copy in memory. A save goes through to the file at once
// (the moments of the key table; same bytes as a private-profile write: see
// IniFile.h), and the copy becomes what the file holds after it. A save that
// fails where the settings live moves them to the fallback file (Settings.h)
// and leaves a notice to be said once.
//
// Safe to use from several threads (the line probe saves from its worker).

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"
#include "shell/Settings.h"

namespace corvane {

class SettingsStore {
public:
    // Finds where the data and the settings live, then reads the settings file.
    SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The data directory (ends in "/"), fixed for the run.
    const std::string& dataDirectory() const { return m_dataDirectory; }
    // dataDirectory() + "Corvane/".
    std::string programDataDirectory() const;
    // The settings file; it changes only when a save fails there.
    std::string filePath() const;
    // A problem with where the settings live (GBK), once; empty when there is none.
    std::string takeNotice();

    std::string value(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // A stored drop-down index: the decimal number at the start of the value (a
    // value that is no number reads 0), or `defaultIndex` when the key is absent.
    int index(std::string_view section, std::string_view key, int defaultIndex) const;
    // A stored index of a list of `itemCount` items: plain digits inside the list,
    // else `defaultIndex`.
    int index(std::string_view section, std::string_view key, int defaultIndex, int itemCount) const;

    // False when the value could not be saved, in the fallback file either.
    bool write(std::string_view section, std::string_view key, std::string_view value);
    // The keys of one moment, in order, in one replace of the file.
    bool write(std::string_view section, const std::vector<IniEntry>& entries);
    bool writeIndex(std::string_view section, std::string_view key, int index);
    bool remove(std::string_view section, std::string_view key);

private:
    template <typename Save>
    bool save(Save save);

    mutable std::mutex m_mutex;  // guards everything below but the data directory
    SettingsLocations m_locations;
    const std::string m_dataDirectory;
    std::string m_content;  // the settings file as read at start and after each save
};

}  // namespace corvane
