#pragma once
// The bytes of a registry file as GBK text: the file may be UTF-8 (with or
// without a byte-order mark) or GBK, and may hold junk bytes. The encoding is
// decided for the whole file by its lines: UTF-8 when more lines are valid
// UTF-8 with non-ASCII characters than lines that are not valid UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::registration {

enum class RegistryEncoding { Ascii, Utf8, Gbk };

struct RegistryText {
    // Lines as in the file (CR LF, LF or CR), every character valid GBK, no control
    // characters but tab and the line breaks.
    std::string gbk;
    RegistryEncoding encoding = RegistryEncoding::Ascii;
    std::size_t linesWithOddBytes = 0;  // lines that lost junk bytes or control characters
    std::size_t droppedBytes = 0;       // the junk bytes and control characters themselves
};

// Takes the file's bytes; the buffer is reused where it can be.
RegistryText decodeRegistryText(std::string bytes);

// Length of the valid UTF-8 sequence at `index`, or 0 when none starts there.
std::size_t utf8SequenceAt(std::string_view text, std::size_t index);

// A line of GBK text without the blanks around it (space, tab, the full-width
// space), as a registry keeps a name; empty for a blank line.
std::string_view trimRegistryLine(std::string_view gbkLine);

// The vote that decides a file's encoding, fed one line at a time (without its
// line break, after a UTF-8 byte-order mark): UTF-8 when more lines are valid
// UTF-8 with non-ASCII characters than lines that are not valid UTF-8.
class RegistryEncodingVote {
public:
    void addLine(std::string_view line);
    RegistryEncoding decision() const;

private:
    std::size_t m_utf8Lines = 0;
    std::size_t m_otherLines = 0;
};

}  // namespace corvane::registration
