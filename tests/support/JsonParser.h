#pragma once
// A strict JSON reader (RFC 8259) for checking what the tool prints: raw control
// characters in strings, invalid UTF-8, bad escapes, leading zeros and trailing
// text are errors. parseJson throws JsonError with the byte offset of the fault.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace corvane::testing {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::vector<std::pair<std::string, JsonValue>>;  // members in order of appearance

struct JsonValue {
    std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;

    bool isString() const { return std::holds_alternative<std::string>(value); }
    bool isNumber() const { return std::holds_alternative<double>(value); }
    const std::string& string() const { return std::get<std::string>(value); }
    double number() const { return std::get<double>(value); }
    const JsonArray& array() const { return std::get<JsonArray>(value); }
    const JsonObject& object() const { return std::get<JsonObject>(value); }
    // The member of an object by name; throws when missing.
    const JsonValue& operator[](std::string_view name) const
    {
        for (const auto& [key, member] : object())
            if (key == name) return member;
        throw std::out_of_range("no member " + std::string(name));
    }
};

struct JsonError : std::runtime_error {
    JsonError(const std::string& what, std::size_t offset)
        : std::runtime_error(what + " at byte " + std::to_string(offset)), offset(offset)
    {
    }
    std::size_t offset;
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    JsonValue document()
    {
        JsonValue value = readValue(0);
        skipBlanks();
        if (m_at != m_text.size()) fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw JsonError(what, m_at); }
    bool atEnd() const { return m_at >= m_text.size(); }
    unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char>(m_text[m_at]); }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++m_at;
    }

    void expect(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word) fail("expected " + std::string(word));
        m_at += word.size();
    }

    JsonValue readValue(int depth)
    {
        if (depth > 200) fail("nesting too deep");
        skipBlanks();
        switch (peek()) {
        case '{': return {readObject(depth)};
        case '[': return {readArray(depth)};
        case '"': return {readString()};
        case 't': expect("true"); return {true};
        case 'f': expect("false"); return {false};
        case 'n': expect("null"); return {nullptr};
        default: return {readNumber()};
        }
    }

    JsonObject readObject(int depth)
    {
        JsonObject object;
        ++m_at;
        skipBlanks();
        if (peek() == '}') {
            ++m_at;
            return object;
        }
        for (;;) {
            skipBlanks();
            if (peek() != '"') fail("expected a member name");
            std::string name = readString();
            skipBlanks();
            expect(":");
            object.emplace_back(std::move(name), readValue(depth + 1));
            skipBlanks();
            if (peek() == '}') {
                ++m_at;
                return object;
            }
            expect(",");
        }
    }

    JsonArray readArray(int depth)
    {
        JsonArray array;
        ++m_at;
        skipBlanks();
        if (peek() == ']') {
            ++m_at;
            return array;
        }
        for (;;) {
            array.push_back(readValue(depth + 1));
            skipBlanks();
            if (peek() == ']') {
                ++m_at;
                return array;
            }
            expect(",");
        }
    }

    double readNumber()
    {
        std::size_t start = m_at;
        auto digits = [this] {
            std::size_t first = m_at;
            while (!atEnd() && peek() >= '0' && peek() <= '9') ++m_at;
            if (m_at == first) fail("expected a digit");
        };
        if (peek() == '-') ++m_at;
        if (peek() == '0') ++m_at;
        else digits();
        if (peek() == '.') {
            ++m_at;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-') ++m_at;
            digits();
        }
        return std::stod(std::string(m_text.substr(start, m_at - start)));
    }

    unsigned hexQuad()
    {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i, ++m_at) {
            unsigned char c = peek();
            unsigned digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 16;
            if (digit == 16) fail("bad \\u escape");
            value = value * 16 + digit;
        }
        return value;
    }

    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // One well-formed UTF-8 sequence, copied to `out`.
    void copyUtf8Character(std::string& out)
    {
        unsigned char lead = peek();
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            fail("invalid UTF-8");
        }
        for (std::size_t i = 1; i < length; ++i) {
            std::size_t at = m_at + i;
            unsigned char c = at < m_text.size() ? static_cast<unsigned char>(m_text[at]) : 0;
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) fail("invalid UTF-8");
        }
        out.append(m_text.substr(m_at, length));
        m_at += length;
    }

    std::string readString()
    {
        std::string out;
        ++m_at;
        for (;;) {
            if (atEnd()) fail("unterminated string");
            unsigned char c = peek();
            if (c == '"') {
                ++m_at;
                return out;
            }
            if (c < 0x20) fail("raw control character in a string");
            if (c >= 0x80) {
                copyUtf8Character(out);
                continue;
            }
            ++m_at;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            char escape = static_cast<char>(peek());
            ++m_at;
            switch (escape) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t code = hexQuad();
                if (code >= 0xDC00 && code <= 0xDFFF) fail("lone low surrogate");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    expect("\\u");
                    std::uint32_t low = hexQuad();
                    if (low < 0xDC00 || low > 0xDFFF) fail("high surrogate without a low one");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                break;
            }
            default: m_at -= 1; fail("bad escape");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

inline JsonValue parseJson(std::string_view text) { return JsonReader(text).document(); }

}  // namespace corvane::testing
