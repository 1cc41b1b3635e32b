// The program's lookups against the literal rules over the real tables: every
// 2-byte text that occurs at a character boundary of any table (every key,
// separator, filler and digit pair), plus a spread of texts that occur nowhere.

#include <gtest/gtest.h>

#include <set>

#include "knowledge/CharacterIndexes.h"
#include "knowledge/CharacterLookups.h"
#include "knowledge/CharacterTables.h"
#include "support/LiteralCharacterRules.h"

namespace corvane {
namespace {

using testing::LiteralCharacterRules;

std::string twoBytes(std::size_t code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

std::vector<std::string> textsToCompare()
{
    std::set<std::size_t> codes;
    for (std::string_view table : {CharacterTables::nameCharStrokeList(), CharacterTables::traditionalStrokeList(),
                                   CharacterTables::kangxiStrokeList(), CharacterTables::elementStrokeTable(),
                                   CharacterTables::strokeGroupTable(), CharacterTables::dictionaryIndex()}) {
        for (std::size_t i = 0; i + 1 < table.size(); i += characterLengthAt(table, i)) codes.insert(codeOf(table.substr(i)));
    }
    // Texts in no table: every 97th code covers ASCII pairs, GBK symbols, extension
    // characters and GB2312 hanzi the tables lack.
    for (std::size_t code = 0; code < kCodeCount; code += 97) codes.insert(code);
    std::vector<std::string> texts;
    for (std::size_t code : codes) texts.push_back(twoBytes(code));
    return texts;
}

const std::vector<std::string>& comparedTexts()
{
    static const std::vector<std::string> texts = textsToCompare();
    return texts;
}

class IndexedEqualsLiteral : public ::testing::Test {
protected:
    void SetUp() override { publishStrokeOverrideText({}); }
    LiteralCharacterRules literal{LiteralCharacterRules::Search::BoundaryMap};
};

TEST_F(IndexedEqualsLiteral, ElementOf)
{
    for (const std::string& x : comparedTexts()) ASSERT_EQ(elementOf(x), literal.elementOf(x)) << codeOf(x);
}

TEST_F(IndexedEqualsLiteral, DictionaryPageOf)
{
    for (const std::string& x : comparedTexts()) ASSERT_EQ(dictionaryPageOf(x), literal.dictionaryPage(x)) << codeOf(x);
    for (int byte = 0; byte < 0x80; ++byte) {
        std::string x(1, static_cast<char>(byte));
        ASSERT_EQ(dictionaryPageOf(x), literal.dictionaryPage(x)) << byte;
    }
}

TEST_F(IndexedEqualsLiteral, SimplifiedStrokesForEveryTwoByteText)
{
    for (std::size_t code = 0; code < kCodeCount; ++code) {
        std::string x = twoBytes(code);
        ASSERT_EQ(simplifiedStrokes(x), LiteralCharacterRules::simplifiedStrokes(x)) << code;
    }
}

// Each stroke table on its own, so that a key an earlier source shadows is
// still checked, and the chain of all sources in its order.
TEST_F(IndexedEqualsLiteral, KangxiStrokesAndEachStrokeTable)
{
    const StrokeColumn columns[] = {
        indexNameCharStrokeList(CharacterTables::nameCharStrokeList()),
        indexTraditionalStrokeList(CharacterTables::traditionalStrokeList()),
        indexKangxiStrokeList(CharacterTables::kangxiStrokeList()),
        indexStrokeGroupTable(CharacterTables::strokeGroupTable()),
    };
    for (const std::string& x : comparedTexts()) {
        std::size_t code = codeOf(x);
        const std::optional<int> sources[] = {literal.nameCharStrokes(x), literal.traditionalStrokes(x),
                                              literal.kangxiListStrokes(x), literal.strokeGroup(x)};
        std::optional<int> chain;  // the first source that holds the text answers
        for (std::size_t s = 0; s < std::size(sources); ++s) {
            ASSERT_EQ(columns[s].held[code] ? std::optional<int>(columns[s].counts[code]) : std::nullopt, sources[s])
                << "source " << s + 1 << " code " << code;
            if (!chain) chain = sources[s];
        }
        ASSERT_EQ(kangxiStrokes(x), chain.value_or(0)) << code;
    }
}

// The quick search of the reference finds what findText finds.
TEST_F(IndexedEqualsLiteral, BothReferenceSearchesAgree)
{
    LiteralCharacterRules plain(LiteralCharacterRules::Search::Plain);
    const std::vector<std::string>& texts = comparedTexts();
    for (std::size_t i = 0; i < texts.size(); i += 151) {
        const std::string& x = texts[i];
        ASSERT_EQ(plain.kangxiStrokes(x), literal.kangxiStrokes(x)) << codeOf(x);
        ASSERT_EQ(plain.strokeGroup(x), literal.strokeGroup(x)) << codeOf(x);
        ASSERT_EQ(plain.elementOf(x), literal.elementOf(x)) << codeOf(x);
        ASSERT_EQ(plain.dictionaryPage(x), literal.dictionaryPage(x)) << codeOf(x);
    }
}

}  // namespace
}  // namespace corvane
