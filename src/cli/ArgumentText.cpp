#include "cli/ArgumentText.h"

#include <algorithm>
#include <cstdio>

#include "platform/GbkConversion.h"

namespace corvane::cli {
namespace {

unsigned char byteAt(std::string_view text, std::size_t index) { return static_cast<unsigned char>(text[index]); }

bool isContinuation(std::string_view text, std::size_t index, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return index < text.size() && byteAt(text, index) >= low && byteAt(text, index) <= high;
}

// Length of the well-formed UTF-8 sequence at `index` (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8LengthAt(std::string_view text, std::size_t index)
{
    unsigned char lead = byteAt(text, index);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return isContinuation(text, index + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return isContinuation(text, index + 1, low, high) && isContinuation(text, index + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return isContinuation(text, index + 1, low, high) && isContinuation(text, index + 2) &&
                       isContinuation(text, index + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

// Length of the GBK character at `index` by its byte ranges, or 0.
std::size_t gbkLengthAt(std::string_view text, std::size_t index)
{
    unsigned char lead = byteAt(text, index);
    if (lead < 0x80) return 1;
    if (lead == 0x80 || lead == 0xFF || index + 1 >= text.size()) return 0;
    unsigned char trail = byteAt(text, index + 1);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 0;
}

std::size_t lengthAt(std::string_view text, std::size_t index, ArgumentEncoding encoding)
{
    return encoding == ArgumentEncoding::Utf8 ? utf8LengthAt(text, index) : gbkLengthAt(text, index);
}

// C0 controls, DEL and, in UTF-8 only, the C1 controls U+0080 to U+009F
// (C2 80 to C2 9F). The same two bytes in GBK are hanzi such as 耮 and 聞.
bool isControl(std::string_view character, ArgumentEncoding encoding)
{
    unsigned char first = byteAt(character, 0);
    if (character.size() == 1) return first < 0x20 || first == 0x7F;
    return encoding == ArgumentEncoding::Utf8 && character.size() == 2 && first == 0xC2 && byteAt(character, 1) < 0xA0;
}

std::string hexByte(unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

std::string describeControl(std::string_view character)
{
    std::string code = hexByte(byteAt(character, character.size() - 1));
    if (character.size() == 2) code = "U+00" + code.substr(2);
    switch (character[0]) {
    case '\t': return code + ", a tab";
    case '\n': return code + ", a line break";
    case '\r': return code + ", a carriage return";
    default: return code;
    }
}

std::string codePoint(std::string_view utf8)
{
    unsigned long value = byteAt(utf8, 0) & (utf8.size() == 2 ? 0x1F : utf8.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < utf8.size(); ++i) value = (value << 6) | (byteAt(utf8, i) & 0x3F);
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", value);
    return text;
}

}  // namespace

ArgumentText readArgumentText(std::string_view raw, ArgumentEncoding encoding, bool multiLine)
{
    ArgumentText result;
    const char* encodingName = encoding == ArgumentEncoding::Utf8 ? "UTF-8" : "GBK";
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t length = lengthAt(raw, i, encoding);
        if (length == 0) {
            result.problem = std::string("is not valid ") + encodingName + " (byte " + hexByte(byteAt(raw, i)) +
                             " at byte " + std::to_string(i + 1) + ")";
            if (encoding == ArgumentEncoding::Utf8) result.problem += "; for GBK text give --encoding gbk";
            return result;
        }
        std::string_view character = raw.substr(i, length);
        bool lineText = character == "\r" || character == "\n" || character == "\t";
        if (isControl(character, encoding) && !(multiLine && lineText)) {
            result.problem = "holds the control character " + describeControl(character) +
                             ", which no name can hold";
            return result;
        }
        i += length;
    }

    if (encoding == ArgumentEncoding::Gbk) {
        if (!isValidGbk(raw)) {
            for (std::size_t i = 0; i < raw.size(); i += gbkLengthAt(raw, i)) {
                if (isValidGbk(raw.substr(i, gbkLengthAt(raw, i)))) continue;
                result.problem = "is not valid GBK (bytes " + hexByte(byteAt(raw, i)) + " " +
                                 hexByte(byteAt(raw, i + 1)) + " at byte " + std::to_string(i + 1) + ")";
                return result;
            }
        }
        result.gbk = std::string(raw);
        return result;
    }

    // utf8ToGbk writes "?" for each character GBK cannot hold: more "?" than typed means one was lost.
    result.gbk = utf8ToGbk(raw);
    if (std::count(result.gbk.begin(), result.gbk.end(), '?') != std::count(raw.begin(), raw.end(), '?')) {
        for (std::size_t i = 0; i < raw.size(); i += utf8LengthAt(raw, i)) {
            std::string_view character = raw.substr(i, utf8LengthAt(raw, i));
            if (character.size() == 1 || utf8ToGbk(character) != "?") continue;
            result.problem = "holds the character " + std::string(character) + " (" + codePoint(character) +
                             "), which GBK cannot hold";
            break;
        }
        result.gbk.clear();
    }
    return result;
}

std::string showArgument(std::string_view raw, ArgumentEncoding encoding)
{
    std::string shown;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t length = lengthAt(raw, i, encoding);
        std::string_view character = raw.substr(i, std::max<std::size_t>(length, 1));
        // A GBK pair the decoder does not know is shown by its bytes too: printed
        // as it came, it would break the strict GBK of the message.
        bool unknownPair = encoding == ArgumentEncoding::Gbk && length == 2 &&
                           !isGbkPair(byteAt(character, 0), byteAt(character, 1));
        if (length == 0 || unknownPair || isControl(character, encoding)) {
            for (char byte : character) {
                if (byte == '\t') shown += "\\t";
                else if (byte == '\n') shown += "\\n";
                else if (byte == '\r') shown += "\\r";
                else shown += "\\x" + hexByte(static_cast<unsigned char>(byte)).substr(2);
            }
        } else {
            shown.append(character);
        }
        i += character.size();
    }
    return shown;
}

}  // namespace corvane::cli
