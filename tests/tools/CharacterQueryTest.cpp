// The character query: the items it finds, what each page writes for them, and
// the two refusals.

#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"
#include "tools/CharacterQuery.h"
#include "tools/ToolTexts.h"

namespace corvane {
namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

std::string repeated(std::string_view text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(CharacterQuery, EachPageWritesItsAttributeAndKeepsBlanks)
{
    struct Case {
        QueryKind kind;
        std::string input;
        std::string output;
    };
    const std::string kangxiOfGuo = std::to_string(kangxiStrokes(gbk("国")));
    const std::string kangxiOfShan = std::to_string(kangxiStrokes(gbk("山")));
    const Case cases[] = {
        {QueryKind::Pinyin, gbk("金木 山"), gbk("金(jin)木(mu) 山(shan)")},
        {QueryKind::Pinyin, gbk("金ab木12 山!"), gbk("金(jin)木(mu) 山(shan)")},        // ASCII vanishes
        {QueryKind::Pinyin, gbk("  金\r\n木\n 山  "), gbk("  金(jin)木(mu) 山(shan)  ")},  // line breaks vanish
        {QueryKind::Element, gbk("金木 水火土"), gbk("金(金)木(木) 水(水)火(火)土(土)")},
        {QueryKind::SimplifiedStrokes, gbk("一 二三"), gbk("一(1) 二(2)三(3)")},
        // The Kangxi page shows the traditional form, with the count of the typed character.
        {QueryKind::KangxiStrokes, gbk("国 山"), gbk("國(") + kangxiOfGuo + ") " + gbk("山(") + kangxiOfShan + ")"},
        // Outside GB2312: no simplified count (-1), no pinyin.
        {QueryKind::SimplifiedStrokes, "\x81\x81", "\x81\x81(-1)"},
        {QueryKind::Pinyin, "\x81\x81", "\x81\x81()"},
        // A two-byte character whose second byte is below 0x81 starts no item (鍾 is E6 52).
        {QueryKind::Pinyin, gbk("鍾金"), gbk("金(jin)")},
        {QueryKind::Pinyin, "abc 123", " "},
        {QueryKind::Pinyin, "abc123", ""},
    };
    for (const Case& c : cases) {
        QueryResult result = queryCharacters(c.input, c.kind);
        EXPECT_EQ(gbkToUtf8(result.output), gbkToUtf8(c.output)) << gbkToUtf8(c.input);
        EXPECT_EQ(result.message, "") << gbkToUtf8(c.input);
    }
}

TEST(CharacterQuery, RefusesEmptyInputAndMoreThanAHundredCharacters)
{
    EXPECT_EQ(queryCharacters("", QueryKind::Pinyin).message, tools::kQueryEmptyMessage);
    EXPECT_EQ(gbkToUtf8(tools::kQueryEmptyMessage), "请输入至少一个字");

    QueryResult hundred = queryCharacters(repeated(gbk("金"), 100), QueryKind::Element);
    EXPECT_EQ(hundred.message, "");
    EXPECT_EQ(hundred.output, repeated(gbk("金(金)"), 100));

    for (const std::string& tooLong : {repeated(gbk("金"), 101), repeated(gbk("金"), 100) + " "}) {
        QueryResult refused = queryCharacters(tooLong, QueryKind::Element);
        EXPECT_EQ(gbkToUtf8(refused.message), "输入的文字不能超过100个");
        EXPECT_EQ(refused.output, "");
    }
}

// The scanner must find exactly what a left-to-right search for the pattern
// "([^\x01-\x80 ]{2}| )" finds; random byte soups built from the bytes that
// matter (blank, ASCII, line ends, trail bytes below and above 0x81, 0x80, 0xFF).
TEST(CharacterQuery, ScannerYieldsTheItemsOfThePattern)
{
    const std::wregex pattern(L"([^\x01-\x80 ]{2}| )");
    const unsigned char alphabet[] = {' ', 'a', '\n', '\r', 0x40, 0x7E, 0x80, 0x81, 0xA1, 0xBD, 0xF0, 0xFE, 0xFF};
    std::mt19937 random(16);
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        std::wstring wide;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            unsigned char byte = alphabet[random() % sizeof alphabet];
            input += static_cast<char>(byte);
            wide += static_cast<wchar_t>(byte);
        }
        std::vector<std::string> expected;
        for (std::wsregex_iterator it(wide.begin(), wide.end(), pattern), end; it != end; ++it) {
            std::string item;
            for (wchar_t w : (*it)[1].str()) item += static_cast<char>(w);
            expected.push_back(item);
        }
        std::vector<std::string> found;
        for (std::string_view item : scanQueryItems(input)) found.emplace_back(item);
        ASSERT_EQ(found, expected) << "round " << round;
    }
}

TEST(CharacterQuery, KindsByName)
{
    EXPECT_EQ(queryKindNamed("element"), QueryKind::Element);
    EXPECT_EQ(queryKindNamed("simplified"), QueryKind::SimplifiedStrokes);
    EXPECT_EQ(queryKindNamed("kangxi"), QueryKind::KangxiStrokes);
    EXPECT_EQ(queryKindNamed("pinyin"), QueryKind::Pinyin);
    EXPECT_EQ(queryKindNamed("Pinyin"), std::nullopt);
}

}  // namespace
}  // namespace corvane
