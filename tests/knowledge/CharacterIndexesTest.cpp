// The index builders against the literal rules on small tables made to trip
// them: repeated keys, traditional forms and keys whose second byte is "|",
// byte sequences that match only off a character boundary, malformed fields.
// Small tables let every 2-byte text be compared.

#include <gtest/gtest.h>

#include "knowledge/CharacterIndexes.h"
#include "platform/GbkConversion.h"
#include "support/LiteralCharacterRules.h"
#include "text/TextOperations.h"

namespace corvane {
namespace {

using testing::LiteralCharacterRules;

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

std::string twoBytes(std::size_t code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

// StrokeGroupTable is ElementStrokeTable with every label reduced to its "：".
std::string withoutLabels(std::string text)
{
    for (std::string_view label : {"“金”", "“木”", "“水”", "“火”", "“土”"}) text = deleteAllText(text, gbk(label));
    return text;
}

struct FixtureTables {
    std::string nameChar = gbk("√健|11|√柏|9|√健|13|√") + "\x96\x7C" + "|5|"  // √東|5|
                           + "\xB0\xA1\xCC\xC1\xCA\x7C" + "3|"               // "√" + "\xC1\xCA|" only off a boundary
                           + gbk("√傲|x|√系|7");                               // a malformed count, no closing "|"
    std::string traditional = gbk("√轩|軒|10|√东|東|8|√泽|澤|17|√轩|軒|99|√松|鬆");
    std::string kangxi = gbk("啊16 阿13 哎 8 哎11 哀9  皑15 癌8\r\n蔼19");
    std::string elements = gbk("{1}\r\n“土”：一乙\r\n{2}\r\n“金”：匕刀人\r\n“水”：勹卜\r\n“火”：刁丁\r\n“土”：又\r\n"
                               "{3}\r\n“木”：干\r\n“土”：土\r\n{13}\r\n“金”：干\r\n"
                               "{29}\r\n“金”：镙　　“火”：躏骊  “土”：鹳  \r\n\r\n");
    std::string groups = withoutLabels(elements);
    std::string dictionary = gbk("♀|25725\r\nㄛ|25723\r\n//|25722\r\n∪|25721\r\n") + "\xC1\x7C|25574\r\n" +
                             gbk("a|25000\r\n王|13280\r\n|1700\r\n张|5037\r\n王|1604");

    LiteralCharacterRules::Texts texts() const
    {
        return {nameChar, traditional, kangxi, elements, groups, dictionary};
    }
};

std::optional<int> answer(const StrokeColumn& column, std::string_view x)
{
    std::size_t code = codeOf(x);
    return column.held[code] ? std::optional<int>(column.counts[code]) : std::nullopt;
}

TEST(CharacterIndexes, AnswerTheQuotedRowsOfSmallTables)
{
    FixtureTables tables;
    StrokeColumn nameChar = indexNameCharStrokeList(tables.nameChar);
    EXPECT_EQ(answer(nameChar, gbk("健")), 11);  // the first of two entries
    EXPECT_EQ(answer(nameChar, gbk("柏")), 9);
    EXPECT_EQ(answer(nameChar, "\x96\x7C"), 5);
    EXPECT_EQ(answer(nameChar, "\xC1\xCA"), std::nullopt);
    EXPECT_EQ(answer(nameChar, gbk("傲")), 0);
    EXPECT_EQ(answer(nameChar, gbk("系")), 7);

    StrokeColumn traditional = indexTraditionalStrokeList(tables.traditional);
    EXPECT_EQ(answer(traditional, gbk("轩")), 10);
    EXPECT_EQ(answer(traditional, gbk("軒")), std::nullopt);  // the second column is no key
    EXPECT_EQ(answer(traditional, gbk("东")), 8);             // 東 ends in the byte of "|"
    EXPECT_EQ(answer(traditional, gbk("泽")), 17);
    EXPECT_EQ(answer(traditional, gbk("松")), 0);             // no field after the form

    StrokeColumn kangxi = indexKangxiStrokeList(tables.kangxi);
    EXPECT_EQ(answer(kangxi, gbk("啊")), 16);
    EXPECT_EQ(answer(kangxi, gbk("哎")), 8);
    EXPECT_EQ(answer(kangxi, gbk("哀")), 9);
    EXPECT_EQ(answer(kangxi, gbk("癌")), 8);
    EXPECT_EQ(answer(kangxi, gbk("蔼")), 19);
    EXPECT_EQ(answer(kangxi, gbk("王")), std::nullopt);

    StrokeColumn groups = indexStrokeGroupTable(tables.groups);
    EXPECT_EQ(answer(groups, gbk("一")), 1);
    EXPECT_EQ(answer(groups, gbk("刀")), 2);
    EXPECT_EQ(answer(groups, gbk("干")), 3);
    EXPECT_EQ(answer(groups, gbk("鹳")), 29);

    std::vector<ElementClass> elements = indexElementStrokeTable(tables.elements);
    auto element = [&](std::string_view utf8) { return std::string(elementText(elements[codeOf(gbk(utf8))])); };
    EXPECT_EQ(element("一"), gbk("土"));
    EXPECT_EQ(element("刀"), gbk("金"));
    EXPECT_EQ(element("勹"), gbk("水"));
    EXPECT_EQ(element("丁"), gbk("火"));
    EXPECT_EQ(element("干"), gbk("木"));
    EXPECT_EQ(element("躏"), gbk("火"));
    EXPECT_EQ(element("鹳"), gbk("土"));
    EXPECT_EQ(element("王"), gbk("未"));

    PageColumn pages(tables.dictionary);
    EXPECT_EQ(pages.page(gbk("王")), "13280");
    EXPECT_EQ(pages.page("\xC1\x7C"), "25574");
    EXPECT_EQ(pages.page("//"), "25722");
    EXPECT_EQ(pages.page("a"), "25000");
    EXPECT_EQ(pages.page(gbk("张")), "5037");  // the last line has no CR LF
    EXPECT_EQ(pages.page(gbk("丁")), "");
}

TEST(CharacterIndexes, EqualTheLiteralRulesForEveryTwoByteText)
{
    FixtureTables tables;
    LiteralCharacterRules literal(LiteralCharacterRules::Search::Plain, tables.texts());
    StrokeColumn nameChar = indexNameCharStrokeList(tables.nameChar);
    StrokeColumn traditional = indexTraditionalStrokeList(tables.traditional);
    StrokeColumn kangxi = indexKangxiStrokeList(tables.kangxi);
    StrokeColumn groups = indexStrokeGroupTable(tables.groups);
    std::vector<ElementClass> elements = indexElementStrokeTable(tables.elements);
    PageColumn pages(tables.dictionary);
    for (std::size_t code = 0; code < kCodeCount; ++code) {
        std::string x = twoBytes(code);
        ASSERT_EQ(answer(nameChar, x), literal.nameCharStrokes(x)) << code;
        ASSERT_EQ(answer(traditional, x), literal.traditionalStrokes(x)) << code;
        ASSERT_EQ(answer(kangxi, x), literal.kangxiListStrokes(x)) << code;
        ASSERT_EQ(answer(groups, x), literal.strokeGroup(x)) << code;
        if (elementCharacter(x) == ElementClass::None) {
            ASSERT_EQ(elementText(elements[code]), literal.elementOf(x)) << code;
        }
        ASSERT_EQ(pages.page(x), literal.dictionaryPage(x)) << code;
    }
    for (int byte = 0; byte < 0x80; ++byte) {
        std::string x(1, static_cast<char>(byte));
        ASSERT_EQ(pages.page(x), literal.dictionaryPage(x)) << byte;
    }
}

}  // namespace
}  // namespace corvane
