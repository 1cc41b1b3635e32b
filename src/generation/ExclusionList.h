#pragma once
// Characters and words the user never wants in a name: one entry per line of a
// text file in the program's data folder, plus any given for a single run.
// Every mode skips a body that holds an entry.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The file's name (GBK).
extern const std::string_view kExclusionFileName;

// The file in the given directory (a UTF-8 path ending in "/").
std::string exclusionFilePath(const std::string& directory);

// Creates the file with its explanation and no entries when it is missing.
// An existing file is left as it is. False when it could not be written.
bool ensureExclusionFile(const std::string& directory);

// The entries of the file (GBK); none when it is missing or unreadable.
std::vector<std::string> readExclusionList(const std::string& directory);

// The entries of a text in the file's format: one per line (LF or CR LF), spaces
// around it dropped, blank lines and lines starting with "#" skipped, lines that
// are not clean GBK text skipped, each entry once. A text with a UTF-8 byte
// order mark, or valid UTF-8 that is not valid GBK, is read as UTF-8.
std::vector<std::string> parseExclusionText(std::string_view text);

// Answers "does this body hold an entry?" in time that depends on the body's
// length, not on the number of entries.
class ExclusionMatcher {
public:
    ExclusionMatcher() = default;
    explicit ExclusionMatcher(const std::vector<std::string>& entries);

    bool empty() const { return m_flags.empty(); }
    // True when an entry stands in the body at a character boundary.
    bool excludes(std::string_view body) const;

private:
    std::uint8_t flagsOf(std::size_t code) const;
    std::uint8_t& flagsFor(std::size_t code);

    // Two flags per character code (a one-character entry, the first character
    // of a longer one), kept in blocks of 256 codes for the first bytes in use:
    // a short list then costs a few small blocks, not a table of every code.
    std::array<std::uint16_t, 256> m_blockOf{};  // 0: no block, else block number + 1
    std::vector<std::uint8_t> m_flags;
    std::size_t m_characterCount = 0;
    std::vector<std::string> m_words;  // entries of two characters or more, sorted
    std::size_t m_longestWord = 0;     // in characters
};

}  // namespace corvane
