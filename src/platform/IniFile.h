#pragma once
// INI files with the behaviour of the Windows private-profile functions, which
// the settings file and the updater's file were written for:
//  - "[section]" lines, then "key=value" lines; text is GBK bytes.
//  - Section and key names match without regard to ASCII case (double-byte
//    characters compare exactly); blanks around names and values are not kept.
//  - Reading never fails: a missing file, section or key gives the default.
//  - Writing replaces the first line of the key in the first section of that
//    name, or adds the key at the end of the section, or the section at the end
//    of the file. Other lines stay byte for byte (line ends become CR LF).
//
// Deliberate differences, for safety:
//  - A write goes to a new file in the same directory that then replaces the
//    old one, so a crash or a concurrent writer never leaves half a file.
//    Writers are serialised within the process (mutex) and between processes
//    (a lock on the directory).
//  - A value ends at its first CR, LF or NUL byte: a value can never add lines.
//  - Names that cannot be written as a line ("" or holding "=", "]", CR, LF or
//    NUL) are refused.
//  - A file over kIniFileSizeLimit bytes is not an INI file: reading gives
//    defaults and writing leaves it untouched.
//
// Paths are UTF-8 file-system paths.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::size_t kIniFileSizeLimit = 16 * 1024 * 1024;

std::string readIniValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view defaultValue);

// The same lookup in INI text already in memory (a file fetched from a server).
std::string readIniTextValue(std::string_view content, std::string_view section, std::string_view key,
                             std::string_view defaultValue);

// False when the file could not be written (the old file is then unchanged).
// `written`, when given, receives the file's content after the write.
bool writeIniValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
                   std::string* written = nullptr);

struct IniEntry {
    std::string_view key;
    std::string value;
};
// Writes several keys of one section in one replace of the file, with the same
// result as writing them one after the other: the file is all old or all new.
bool writeIniValues(const std::string& path, std::string_view section, const std::vector<IniEntry>& entries,
                    std::string* written = nullptr);

// Appends to the file every section of the INI text `sections` that the file
// does not hold yet, with all its lines; the file's own sections and lines stay
// as they are (a missing file gets them all). Lines before the first section
// are not sections and are left out. False when the file could not be written.
bool addMissingIniSections(const std::string& path, std::string_view sections);

enum class IniFileState { Readable, Missing, Unreadable, TooLarge, NotAFile };
// What a reader finds at `path`.
IniFileState iniFileState(const std::string& path);
// The same, and the whole file when it is Readable (else empty).
IniFileState readIniFile(const std::string& path, std::string& content);

// Removes every line of the key from the section. A missing file, section or
// key is success.
bool deleteIniValue(const std::string& path, std::string_view section, std::string_view key,
                    std::string* written = nullptr);

}  // namespace corvane
