#include <gtest/gtest.h>

#include "platform/GbkConversion.h"
#include "text/ControlCharacters.h"

using namespace corvane;

TEST(ControlCharacters, EachControlByteBecomesAVisibleEscape)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"GET /a 200", "GET /a 200"},
        {"/a\nGET /forged 200", "/a\\nGET /forged 200"},
        {"\r\t", "\\r\\t"},
        {std::string("\x1b[2J\x07", 5), "\\x1b[2J\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\x1f", "\\x7f\\x1f"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeControlCharacters(c.in), c.out) << c.out;
}

TEST(ControlCharacters, ChineseTextPassesUnchanged)
{
    // GBK trail bytes can be 0x5C or 0x7C; UTF-8 bytes are all above 0x7F.
    for (const std::string& text : {utf8ToGbk("上海\\東"), std::string("上海東 ок")})
        EXPECT_EQ(escapeControlCharacters(text), text);
}
