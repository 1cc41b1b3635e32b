// The lookups on the rows the tables must hold, their defaults for anything
// else, and the composite records.

#include <gtest/gtest.h>

#include "knowledge/CharacterIndexes.h"
#include "knowledge/CharacterLookups.h"
#include "knowledge/CharacterTables.h"
#include "platform/GbkConversion.h"
#include "platform/PinyinService.h"
#include "platform/TraditionalConversion.h"
#include "support/LiteralCharacterRules.h"

namespace corvane {
namespace {

using testing::LiteralCharacterRules;

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

constexpr std::string_view kNoTableCharacter = "\xAA\xA1";  // user-defined area: in no table

class CharacterLookups : public ::testing::Test {
protected:
    void SetUp() override { publishStrokeOverrideText({}); }
};

TEST_F(CharacterLookups, SimplifiedStrokesIndexGb2312Only)
{
    struct Case {
        std::string text;
        int strokes;
    };
    const Case cases[] = {
        {gbk("啊"), 10}, {gbk("阿"), 7}, {gbk("一"), 1}, {gbk("王"), 4}, {gbk("张"), 7}, {gbk("国"), 8}, {gbk("龙"), 5},
        {gbk("啊阿"), 10},       // only the first two bytes count
        {"\xD7\xFA", 0},         // unassigned code point of row 0xD7
        {"a", -1}, {"", -1}, {"\xB0", -1}, {"ab", -1},
        {"\xE6\x52", -1},        // 鍾, a GBK extension character
        {"\xA1\xA1", -1},        // a symbol row
        {"\x81\x40", -1}, {"\xAF\xFE", -1}, {"\xF8\xA1", -1}, {"\xFE\xFE", -1},
        {"\xB0\xA0", -1}, {"\xB0\xFF", -1}, {"\xB0\x41", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(simplifiedStrokes(c.text), c.strokes) << gbkToUtf8(c.text);
}

TEST_F(CharacterLookups, KangxiStrokesTakeTheFirstSourceThatKnowsTheCharacter)
{
    struct Case {
        const char* utf8;
        int strokes;
    };
    const Case cases[] = {
        {"健", 11}, {"傲", 13}, {"系", 7}, {"天", 4}, {"地", 6}, {"一", 1}, {"明", 8}, {"海", 11}, {"限", 14},  // name list
        {"轩", 10}, {"松", 18}, {"东", 8},                                                                        // traditional list
        {"哎", 8},                                                                                               // Kangxi list
        {"尸", 3}, {"斥", 5},                                                                                    // stroke groups
    };
    for (const Case& c : cases) EXPECT_EQ(kangxiStrokes(gbk(c.utf8)), c.strokes) << c.utf8;
    EXPECT_EQ(kangxiStrokes(kNoTableCharacter), 0);
    EXPECT_EQ(kangxiStrokes(""), 0);
    EXPECT_EQ(kangxiStrokes("\xBD"), 0);
    EXPECT_EQ(kangxiStrokes(gbk("健a")), 11);
}

// What each table says on its own, where the source order decides the answer.
TEST_F(CharacterLookups, TablesAnswerTheirTellingRows)
{
    auto answer = [](const StrokeColumn& column, std::string_view utf8) {
        std::size_t code = codeOf(gbk(utf8));
        return column.held[code] ? std::optional<int>(column.counts[code]) : std::nullopt;
    };
    StrokeColumn nameChar = indexNameCharStrokeList(CharacterTables::nameCharStrokeList());
    StrokeColumn traditional = indexTraditionalStrokeList(CharacterTables::traditionalStrokeList());
    StrokeColumn kangxi = indexKangxiStrokeList(CharacterTables::kangxiStrokeList());
    StrokeColumn groups = indexStrokeGroupTable(CharacterTables::strokeGroupTable());
    EXPECT_EQ(answer(nameChar, "傲"), 13);
    EXPECT_EQ(answer(kangxi, "傲"), 11);
    EXPECT_EQ(answer(traditional, "松"), 18);
    EXPECT_EQ(answer(kangxi, "松"), 8);
    EXPECT_EQ(answer(nameChar, "系"), 7);
    EXPECT_EQ(answer(kangxi, "系"), 19);
    EXPECT_EQ(answer(kangxi, "哎"), 8);
    EXPECT_EQ(answer(traditional, "轩"), 10);
    EXPECT_EQ(answer(traditional, "軒"), std::nullopt);
    EXPECT_EQ(answer(traditional, "东"), 8);
    EXPECT_EQ(answer(groups, "一"), 1);
    EXPECT_EQ(answer(groups, "刀"), 2);
    EXPECT_EQ(answer(groups, "干"), 3);
    for (const char* late : {"尸", "斥"}) {
        EXPECT_EQ(answer(nameChar, late), std::nullopt) << late;
        EXPECT_EQ(answer(traditional, late), std::nullopt) << late;
        EXPECT_EQ(answer(kangxi, late), std::nullopt) << late;
    }
}

TEST_F(CharacterLookups, TraditionalFormIsNoKeyOfTheTraditionalList)
{
    LiteralCharacterRules literal;
    std::string xuan = gbk("軒");
    EXPECT_EQ(literal.traditionalStrokes(xuan), std::nullopt);
    EXPECT_EQ(kangxiStrokes(xuan), literal.kangxiListStrokes(xuan).value_or(literal.strokeGroup(xuan).value_or(0)));
}

TEST_F(CharacterLookups, ElementOf)
{
    struct Case {
        std::string text;
        const char* element;
    };
    const Case cases[] = {
        {gbk("金"), "金"}, {gbk("木"), "木"}, {gbk("水"), "水"}, {gbk("火"), "火"}, {gbk("土"), "土"},
        {gbk("一"), "土"}, {gbk("刀"), "金"}, {gbk("勹"), "水"}, {gbk("丁"), "火"}, {gbk("干"), "木"},
        {gbk("金星"), "金"},                        // a longer text is read by its first character
        {std::string(kNoTableCharacter), "未"}, {"", "未"},
        {"2", "未"}, {"{", "未"}, {" ", "未"},      // single bytes are no members, whatever the table's syntax holds
    };
    for (const Case& c : cases) EXPECT_EQ(elementOf(c.text), gbk(c.element)) << gbkToUtf8(c.text);
}

TEST_F(CharacterLookups, TraditionalOf)
{
    EXPECT_EQ(traditionalOf(gbk("钟")), "\xE6\x52");  // 鍾
    EXPECT_EQ(traditionalOf(gbk("钟表")), mapToTraditionalChinese(gbk("钟表")));
    EXPECT_EQ(traditionalOf(gbk("钟表")).substr(0, 2), gbk("鐘"));
    EXPECT_EQ(traditionalOf(gbk("轩")), gbk("軒"));
    EXPECT_EQ(traditionalOf(gbk("东方")), gbk("東方"));
    EXPECT_EQ(traditionalOf(gbk("a东b")), gbk("a東b"));
    EXPECT_EQ(traditionalOf("Corvane 19.6"), "Corvane 19.6");
    EXPECT_EQ(traditionalOf(""), "");
    EXPECT_EQ(traditionalOf(gbk("軒")), gbk("軒"));
    EXPECT_EQ(traditionalOf(gbk("东") + "\xB0"), gbk("東") + "\xB0");  // a lead byte at the end stays
}

TEST_F(CharacterLookups, PinyinOfGivesTheFirstReading)
{
    EXPECT_EQ(pinyinOf(gbk("中")), "zhong");
    EXPECT_EQ(pinyinOf(gbk("绿")), "lv");
    EXPECT_EQ(pinyinOf(gbk("地")), "di");
    EXPECT_EQ(pinyinOf(gbk("行")), pinyinReading(gbk("行"), 1));
    EXPECT_NE(pinyinReading(gbk("行"), 2), "");
    EXPECT_NE(pinyinOf(gbk("行")), pinyinReading(gbk("行"), 2));
    EXPECT_EQ(pinyinOf("\xE6\x52"), "");  // 鍾
    EXPECT_EQ(pinyinOf("a"), "");
    EXPECT_EQ(pinyinOf(""), "");
    EXPECT_EQ(pinyinReading(gbk("中"), 0), "");
    EXPECT_EQ(pinyinReading(gbk("中"), 4), "");
}

TEST_F(CharacterLookups, DictionaryPageOf)
{
    EXPECT_EQ(dictionaryPageOf(gbk("王")), "13280");
    EXPECT_EQ(dictionaryPageOf(gbk("张")), "5037");
    EXPECT_EQ(dictionaryPageOf(gbk("公")), "1758");
    EXPECT_EQ(dictionaryPageOf(gbk("司")), "5371");
    EXPECT_EQ(dictionaryPageOf(gbk("羭")), "25574");  // second byte is that of "|"
    EXPECT_EQ(dictionaryPageOf(gbk("♀")), "25725");
    EXPECT_EQ(dictionaryPageOf("//"), "25722");
    EXPECT_EQ(dictionaryPageOf(kNoTableCharacter), "");
    EXPECT_EQ(dictionaryPageOf(""), "");
    EXPECT_EQ(dictionaryPageOf(gbk("羭").substr(0, 1)), "");
    EXPECT_EQ(dictionaryPageOf(gbk("王王")), "");  // keys are single characters
    EXPECT_EQ(dictionaryPageOf(gbk("王 ")), "");
}

TEST_F(CharacterLookups, CharacterAttributesFillOnlyTheAskedFields)
{
    CharacterAttributes all = characterAttributes(gbk("轩"));
    EXPECT_EQ(all.character, gbk("轩"));
    EXPECT_EQ(all.simplifiedStrokes, simplifiedStrokes(gbk("轩")));
    EXPECT_EQ(all.kangxiStrokes, 10);
    EXPECT_EQ(all.pinyin, "xuan");
    EXPECT_EQ(all.element, elementOf(gbk("轩")));
    EXPECT_EQ(all.traditional, gbk("軒"));

    CharacterAttributes some;
    some.simplifiedStrokes = 99;
    some.pinyin = "kept";
    some.traditional = "kept";
    AttributeRequest wanted;
    wanted.simplified = wanted.pinyin = wanted.traditional = false;
    characterAttributes(gbk("钟"), wanted, some);
    EXPECT_EQ(some.character, gbk("钟"));
    EXPECT_EQ(some.simplifiedStrokes, 99);
    EXPECT_EQ(some.pinyin, "kept");
    EXPECT_EQ(some.traditional, "kept");
    EXPECT_EQ(some.kangxiStrokes, kangxiStrokes(gbk("钟")));
    EXPECT_EQ(some.element, elementOf(gbk("钟")));
    EXPECT_EQ(characterAttributes(gbk("钟")).traditional, "\xE6\x52");
}

TEST_F(CharacterLookups, NameAttributesWalkTwoByteSlices)
{
    NameAttributes heavenEarth = nameAttributes(gbk("天地"));
    EXPECT_EQ(heavenEarth.kangxiSum, 10);
    EXPECT_EQ(heavenEarth.elements, gbk("火土"));
    EXPECT_EQ(heavenEarth.lastSlice, gbk("地"));
    EXPECT_EQ(heavenEarth.traditional, gbk("天地"));
    EXPECT_EQ(heavenEarth.simplifiedSum, simplifiedStrokes(gbk("天")) + simplifiedStrokes(gbk("地")));

    NameAttributes oddLength = nameAttributes(gbk("天") + "a");  // the trailing byte is not visited
    EXPECT_EQ(oddLength.lastSlice, gbk("天"));
    EXPECT_EQ(oddLength.kangxiSum, 4);
    EXPECT_EQ(oddLength.elements, gbk("火"));

    NameAttributes shifted = nameAttributes("a" + gbk("天"));  // slices "a" + lead byte, then a lone trail byte
    EXPECT_EQ(shifted.simplifiedSum, -1);
    EXPECT_EQ(shifted.elements.size(), 2u);

    NameAttributes empty = nameAttributes("");
    EXPECT_EQ(empty.simplifiedSum, 0);
    EXPECT_EQ(empty.kangxiSum, 0);
    EXPECT_EQ(empty.traditional, "");
    EXPECT_EQ(empty.elements, "");
    EXPECT_EQ(empty.lastSlice, "");

    // Each slice is a one-character text, so 钟 takes its exception there too.
    EXPECT_EQ(nameAttributes(gbk("钟表")).traditional.substr(0, 2), "\xE6\x52");

    EXPECT_EQ(kangxiStrokeSum(gbk("天地")), 10);
    EXPECT_EQ(kangxiStrokeSum(gbk("天") + "a"), 4);
    EXPECT_EQ(kangxiStrokeSum("a"), 0);
    EXPECT_EQ(kangxiStrokeSum(""), 0);
}

TEST_F(CharacterLookups, NameAttributesEqualTheLiteralWalk)
{
    LiteralCharacterRules literal;
    for (const char* name : {"天地", "明星科技", "轩泽荣", "钟鹏松", "哎尸斥", "金木水火土", "王a张", "鍾軒"}) {
        std::string text = gbk(name);
        NameAttributes indexed = nameAttributes(text);
        NameAttributes expected = literal.nameAttributes(text);
        EXPECT_EQ(indexed.lastSlice, expected.lastSlice) << name;
        EXPECT_EQ(indexed.simplifiedSum, expected.simplifiedSum) << name;
        EXPECT_EQ(indexed.traditional, expected.traditional) << name;
        EXPECT_EQ(indexed.kangxiSum, expected.kangxiSum) << name;
        EXPECT_EQ(indexed.elements, expected.elements) << name;
    }
}

}  // namespace
}  // namespace corvane
