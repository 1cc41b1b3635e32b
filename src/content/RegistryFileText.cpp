#include "content/RegistryFileText.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>

#include "registration/GbkCharacters.h"

namespace corvane::registration {

std::size_t utf8SequenceAt(std::string_view text, std::size_t index)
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

std::string_view trimRegistryLine(std::string_view gbkLine)
{
    std::size_t first = std::string_view::npos, last = 0;
    for (std::size_t i = 0; i < gbkLine.size();) {
        const std::size_t length = static_cast<unsigned char>(gbkLine[i]) >= 0x80 && i + 1 < gbkLine.size() ? 2 : 1;
        const std::string_view character = gbkLine.substr(i, length);
        if (character != " " && character != "\t" && character != "　") {
            if (first == std::string_view::npos) first = i;
            last = i + length;
        }
        i += length;
    }
    return first == std::string_view::npos ? std::string_view() : gbkLine.substr(first, last - first);
}

void RegistryEncodingVote::addLine(std::string_view line)
{
    bool nonAscii = false;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = utf8SequenceAt(line, i);
        if (length == 0) {
            ++m_otherLines;
            return;
        }
        nonAscii = nonAscii || length > 1;
        i += length;
    }
    if (nonAscii) ++m_utf8Lines;
}

RegistryEncoding RegistryEncodingVote::decision() const
{
    if (m_utf8Lines == 0 && m_otherLines == 0) return RegistryEncoding::Ascii;
    return m_utf8Lines > m_otherLines ? RegistryEncoding::Utf8 : RegistryEncoding::Gbk;
}

namespace {

bool isLineEnd(char byte) { return byte == '\n' || byte == '\r'; }

RegistryEncoding detectEncoding(const std::string& bytes, std::size_t start)
{
    RegistryEncodingVote vote;
    const std::string_view text(bytes);
    for (std::size_t i = start; i <= text.size();) {
        std::size_t end = i;
        while (end < text.size() && !isLineEnd(text[end])) ++end;
        vote.addLine(text.substr(i, end - i));
        i = end + 1;
    }
    return vote.decision();
}

// Walks the text from `start`, handing each valid character and line break to
// emit(index, length); bytes that start no character of the encoding and control
// characters other than tab are dropped. Counts the lines that lost any and the bytes dropped.
template <typename SequenceAt, typename Emit>
void walkValidCharacters(const std::string& text, std::size_t start, SequenceAt&& sequenceAt, Emit&& emit,
                         RegistryText& counts)
{
    std::size_t lines = 0, dropped = 0;
    bool lineHasOddBytes = false;
    std::size_t i = start;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || byte == '\r') {
            if (lineHasOddBytes) ++lines;
            lineHasOddBytes = false;
            emit(i, 1);
            ++i;
            continue;
        }
        const std::size_t length = byte < 0x80 ? 1 : sequenceAt(text, i);
        if (length == 0 || (byte < 0x20 && byte != '\t') || byte == 0x7F) {
            lineHasOddBytes = true;
            ++dropped;
            ++i;
            continue;
        }
        emit(i, length);
        i += length;
    }
    if (lineHasOddBytes) ++lines;
    counts.linesWithOddBytes = lines;
    counts.droppedBytes = dropped;
}

std::size_t gbkSequenceAt(const std::string& text, std::size_t index)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) return 1;
    if (index + 1 < text.size() && isGbkPair(lead, static_cast<unsigned char>(text[index + 1]))) return 2;
    return 0;
}

using UnicodeToGbk = std::array<std::uint16_t, 0x10000>;

// GBK code of each character of the Basic Multilingual Plane (0 = none), from the
// system's converter once: a million names convert far faster through a table.
std::unique_ptr<UnicodeToGbk> buildUnicodeToGbk()
{
    auto table = std::make_unique<UnicodeToGbk>();
    table->fill(0);
    iconv_t converter = iconv_open("UTF-16LE", "CP936");
    if (converter == reinterpret_cast<iconv_t>(-1)) return table;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!isGbkPair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))) continue;
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char out[4] = {};
            char* input = in;
            char* output = reinterpret_cast<char*>(out);
            std::size_t inLeft = 2, outLeft = sizeof out;
            if (iconv(converter, &input, &inLeft, &output, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 2) {
                iconv(converter, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            const unsigned unicode = out[0] | out[1] << 8;
            if ((*table)[unicode] == 0) (*table)[unicode] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
    }
    iconv_close(converter);
    return table;
}

// Writes at `out` the GBK form of the valid UTF-8 sequence of `length` bytes at
// `index` (a character GBK cannot hold becomes "?"); returns the bytes written,
// never more than `length`, so a text converts in place.
std::size_t writeAsGbk(std::string& text, std::size_t index, std::size_t length, std::size_t out)
{
    static const UnicodeToGbk* const table = buildUnicodeToGbk().release();
    const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[index + k])); };
    if (length == 1) {
        text[out] = text[index];
        return 1;
    }
    unsigned unicode = 0x110000;  // four-byte sequences lie outside the table
    if (length == 2) unicode = (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    if (length == 3) unicode = (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    const std::uint16_t code = unicode < 0x10000 ? (*table)[unicode] : 0;
    if (code == 0) {
        text[out] = '?';
        return 1;
    }
    text[out] = static_cast<char>(code >> 8);
    text[out + 1] = static_cast<char>(code & 0xFF);
    return 2;
}

}  // namespace

RegistryText decodeRegistryText(std::string bytes)
{
    RegistryText result;
    const bool byteOrderMark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::size_t start = byteOrderMark ? 3 : 0;
    result.encoding = byteOrderMark ? RegistryEncoding::Utf8 : detectEncoding(bytes, start);
    // Converted in place: what is kept never lies behind where it is written.
    std::size_t out = 0;
    if (result.encoding == RegistryEncoding::Utf8) {
        walkValidCharacters(
            bytes, start, utf8SequenceAt,
            [&](std::size_t i, std::size_t length) { out += writeAsGbk(bytes, i, length, out); }, result);
    } else {
        walkValidCharacters(
            bytes, start, gbkSequenceAt,
            [&](std::size_t i, std::size_t length) {
                for (std::size_t k = 0; k < length; ++k) bytes[out++] = bytes[i + k];
            },
            result);
    }
    bytes.resize(out);
    result.gbk = std::move(bytes);
    return result;
}

}  // namespace corvane::registration
