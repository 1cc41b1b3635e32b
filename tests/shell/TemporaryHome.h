#pragma once
// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and TMPDIR at a fresh temporary
// directory for the life of the object, so tests never touch the user's files,
// and starts the settings of a run there. Plain C++: usable by core and window tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/SettingsStore.h"

namespace corvane::testing {

class TemporaryHome {
public:
    TemporaryHome()
    {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/corvane-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        m_root = pattern;
        for (const char* folder : {"home", "share", "config", "tmp"}) std::filesystem::create_directories(m_root / folder);
        setVariable("HOME", m_root / "home");
        setVariable("XDG_DATA_HOME", m_root / "share");
        setVariable("XDG_CONFIG_HOME", m_root / "config");
        setVariable("TMPDIR", m_root / "tmp");
        reopenSettings();
    }

    ~TemporaryHome()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
        std::error_code ignored;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    // The settings of the present run.
    SettingsStore& settings() const { return *m_settings; }
    // A new start: the places are found and the settings file read afresh. A
    // window still holding the old settings must be gone.
    SettingsStore& reopenSettings()
    {
        m_settings.reset();
        m_settings = std::make_unique<SettingsStore>();
        return *m_settings;
    }
    // $XDG_DATA_HOME/Tavemo/
    std::filesystem::path dataDirectory() const { return m_root / "share" / "Tavemo"; }

    void setVariable(const std::string& name, const std::filesystem::path& value)
    {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unsetVariable(const std::string& name)
    {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name)
    {
        for (const auto& saved : m_saved)
            if (saved.first == name) return;
        const char* value = std::getenv(name.c_str());
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::filesystem::path m_root;
    std::unique_ptr<SettingsStore> m_settings;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

}  // namespace corvane::testing
