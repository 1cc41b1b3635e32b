#pragma once
// The bytes of a registry file as GBK text: the file may be UTF-8 (with or
// without a byte-order mark) or GBK, and may hold junk bytes. The encoding is
// decided for the whole file by its lines: UTF-8 when more lines are valid
// UTF-8 with non-ASCII characters than lines that are not valid UTF-8.

#include <cstddef>
#include <string>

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
std::size_t utf8SequenceAt(const std::string& text, std::size_t index);

}  // namespace corvane::registration
