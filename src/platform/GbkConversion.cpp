#include "platform/GbkConversion.h"

#include <cerrno>
#include <vector>
#include <iconv.h>

namespace corvane {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// An iconv descriptor with its conversion loop.
class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_handle != reinterpret_cast<iconv_t>(-1)) iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    // Back to the initial state, for the next text.
    void reset() { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as possible; returns false at a byte it cannot convert
    // (input then points at that byte).
    bool convert(const char*& input, std::size_t& inputLeft, std::string& output)
    {
        char buffer[4096];
        while (inputLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t done = iconv(m_handle, const_cast<char**>(&input), &inputLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (done == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_handle;
};

// One descriptor per thread and direction, opened once and reset for each
// text: opening one takes a lock of the C library's, so threads converting many
// short texts (names from a database, eight clients at once) queued on it.
Converter& converterToUtf8()
{
    thread_local Converter converter("UTF-8", "CP936");
    if (converter.valid()) converter.reset();
    return converter;
}

Converter& converterToGbk()
{
    thread_local Converter converter("CP936", "UTF-8");
    if (converter.valid()) converter.reset();
    return converter;
}

std::size_t utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk)
{
    std::string result;
    result.reserve(gbk.size() * 3 / 2);
    Converter& converter = converterToUtf8();
    if (!converter.valid()) {
        for (char byte : gbk) {
            if (static_cast<unsigned char>(byte) < 0x80) result.push_back(byte);
            else result.append(kReplacementUtf8);
        }
        return result;
    }
    const char* input = gbk.data();
    std::size_t left = gbk.size();
    while (!converter.convert(input, left, result)) {
        result.append(kReplacementUtf8);
        ++input;
        --left;
    }
    return result;
}

std::string utf8ToGbk(std::string_view utf8)
{
    std::string result;
    result.reserve(utf8.size());
    Converter& converter = converterToGbk();
    const char* input = utf8.data();
    std::size_t left = utf8.size();
    if (!converter.valid()) {
        for (char byte : utf8) result.push_back(static_cast<unsigned char>(byte) < 0x80 ? byte : '?');
        return result;
    }
    while (!converter.convert(input, left, result)) {
        // Skip the whole unconvertible character when it is valid UTF-8, else one byte.
        std::size_t length = utf8SequenceLength(static_cast<unsigned char>(*input));
        if (length > left) length = 1;
        Converter probe("UTF-16LE", "UTF-8");
        const char* check = input;
        std::size_t checkLeft = length;
        std::string ignored;
        if (!probe.valid() || !probe.convert(check, checkLeft, ignored)) length = 1;
        result.push_back('?');
        input += length;
        left -= length;
    }
    return result;
}

bool isValidGbk(std::string_view gbk)
{
    Converter& converter = converterToUtf8();
    if (!converter.valid()) return false;
    const char* input = gbk.data();
    std::size_t left = gbk.size();
    std::string ignored;
    return converter.convert(input, left, ignored);
}

bool isGbkPair(unsigned char lead, unsigned char trail)
{
    static const std::vector<bool> pairs = [] {
        std::vector<bool> valid(65536, false);
        Converter& converter = converterToUtf8();
        if (!converter.valid()) return valid;
        std::string ignored;
        for (unsigned first = 0x81; first <= 0xFE; ++first) {
            for (unsigned second = 0x40; second <= 0xFE; ++second) {
                const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
                const char* input = bytes;
                std::size_t left = 2;
                valid[first * 256 + second] = converter.convert(input, left, ignored) && left == 0;
                ignored.clear();
            }
        }
        return valid;
    }();
    return pairs[lead * 256u + trail];
}

}  // namespace corvane
