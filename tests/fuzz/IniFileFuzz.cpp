// Fuzzes the INI reader and writer on arbitrary file contents. The input is
// FILE [0x00 SECTION [0x01 KEY [0x01 VALUE]]]: the file is written as given,
// read, then the key is written and must read back as written, while a
// neighbouring key keeps its value.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/GbkConversion.h"
#include "platform/IniFile.h"

namespace {

std::string scratchPath()
{
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/corvane-ini-fuzz-" + std::to_string(::getpid()) + ".ini";
}

std::string_view nextField(std::string_view& rest, char separator)
{
    std::size_t end = rest.find(separator);
    std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A name the file can hold as it is: written and read back unchanged.
bool isPlainName(std::string_view name)
{
    return !name.empty() && trimBlanks(name) == name && name.find_first_of(std::string_view("=[]\r\n\0", 6)) == std::string_view::npos &&
           corvane::isValidGbk(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = scratchPath();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view content = nextField(rest, '\0');
    std::string section(rest.empty() ? std::string_view("s") : nextField(rest, '\x01'));
    std::string key(rest.empty() ? std::string_view("k") : nextField(rest, '\x01'));
    std::string value(rest);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    const std::string neighbour = key + "_n";
    const std::string before = corvane::readIniValue(path, section, neighbour, "\x01none");
    corvane::readIniValue(path, section, key, "\x01none");
    bool written = corvane::writeIniValue(path, section, key, value);
    if (isPlainName(section) && isPlainName(key)) {
        if (!written) std::abort();
        std::string_view expected = value;
        expected = trimBlanks(expected.substr(0, expected.find_first_of(std::string_view("\r\n\0", 3))));
        if (corvane::readIniValue(path, section, key, "\x01none") != expected) std::abort();
        if (corvane::readIniValue(path, section, neighbour, "\x01none") != before) std::abort();
    }
    corvane::deleteIniValue(path, section, key);
    return 0;
}
