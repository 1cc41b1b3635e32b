/*
 * Turns the raw bytes of a registry file into GBK text. A leading UTF-8 byte order mark, or a vote
 * among the file's lines when there is none, settles the encoding. keepValidSequences then
 * removes, in place, whatever that encoding cannot start a character with, along with control
 * characters. UTF-8 text is finally converted to GBK, while GBK and ASCII text are kept as they
 * are.
 */
#include "registration/RegistryFileText.h"

#include "platform/GbkConversion.h"
#include "registration/GbkCharacters.h"

namespace corvane::registration {

// Returns the byte length of the well-formed UTF-8 sequence at index, or 0. For example, E0 A0 80
// gives 3, while E0 80 80 gives 0 because a second byte below A0 after E0 would be overlong. The
// lead bytes C0, C1 and F5 to FF, and sequences cut off by the end of the text, also give 0. index
// must be below text.size().
std::size_t utf8SequenceAt(const std::string& text, std::size_t index)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[index + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (index + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    return length;
}

namespace {

bool isLineEnd(char byte) { return byte == '\n' || byte == '\r'; }

// Each line votes once. A line with any invalid byte counts against UTF-8, a line with a valid
// multibyte sequence counts for it, and pure ASCII lines don't vote. A tie goes to GBK, so one
// line each way gives Gbk.
RegistryEncoding detectEncoding(const std::string& bytes, std::size_t start)
{
    std::size_t utf8Lines = 0, otherLines = 0;
    std::size_t i = start;
    while (i < bytes.size()) {
        bool nonAscii = false, invalid = false;
        while (i < bytes.size() && !isLineEnd(bytes[i])) {
            std::size_t length = utf8SequenceAt(bytes, i);
            if (length == 0) {
                invalid = true;
                length = 1;
            }
            nonAscii = nonAscii || length > 1;
            i += length;
        }
        if (invalid) ++otherLines;
        else if (nonAscii) ++utf8Lines;
        // Steps over the line-end byte. For CRLF, the '\n' then reads as an empty line that casts
        // no vote.
        ++i;
    }
    // No line voted, so every byte outside the line ends is ASCII.
    if (utf8Lines == 0 && otherLines == 0) return RegistryEncoding::Ascii;
    return utf8Lines > otherLines ? RegistryEncoding::Utf8 : RegistryEncoding::Gbk;
}

// Drops, in place, the bytes that start no character of the encoding and the control
// characters other than tab and the line breaks; counts the lines that lost any.
template <typename SequenceAt>
std::size_t keepValidSequences(std::string& text, std::size_t start, SequenceAt&& sequenceAt)
{
    // out never passes i, so each kept byte is copied backward over bytes already read.
    std::size_t out = 0, lines = 0;
    bool lineHasOddBytes = false;
    std::size_t i = start;
    while (i < text.size()) {
        if (isLineEnd(text[i])) {
            if (lineHasOddBytes) ++lines;
            lineHasOddBytes = false;
            text[out++] = text[i++];
            continue;
        }
        const std::size_t length = sequenceAt(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool control = length == 1 && ((byte < 0x20 && byte != '\t') || byte == 0x7F);
        if (length == 0 || control) {
            lineHasOddBytes = true;
            ++i;
            continue;
        }
        // Copies a whole sequence so a GBK pair or UTF-8 character is never split.
        for (std::size_t k = 0; k < length; ++k) text[out++] = text[i + k];
        i += length;
    }
    if (lineHasOddBytes) ++lines;
    text.resize(out);
    return lines;
}

// An ASCII byte is 1, and a lead byte followed by a trail that isGbkPair accepts is 2. A lead byte
// that is the last byte of the text gives 0.
std::size_t gbkSequenceAt(const std::string& text, std::size_t index)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) return 1;
    if (index + 1 < text.size() && isGbkPair(lead, static_cast<unsigned char>(text[index + 1]))) return 2;
    return 0;
}

}  // namespace

RegistryText decodeRegistryText(std::string bytes)
{
    RegistryText result;
    // rfind at position 0 tests only for a prefix.
    const bool byteOrderMark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::size_t start = byteOrderMark ? 3 : 0;
    result.encoding = byteOrderMark ? RegistryEncoding::Utf8 : detectEncoding(bytes, start);
    if (result.encoding == RegistryEncoding::Utf8) {
        // Filtering starts after the byte order mark but writes from position 0, so the mark is
        // dropped from the text.
        result.linesWithOddBytes = keepValidSequences(bytes, start, utf8SequenceAt);
        // Characters GBK cannot hold become "?".
        result.gbk = utf8ToGbk(bytes);
    } else {
        // Ascii also takes this branch, where only control characters can be removed.
        result.linesWithOddBytes = keepValidSequences(bytes, start, gbkSequenceAt);
        result.gbk = std::move(bytes);
    }
    return result;
}

}  // namespace corvane::registration
