// The stroke-count corrections: how an entry reads, that they come before every
// table, and that publishing them races safely with readers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "knowledge/CharacterIndexes.h"
#include "knowledge/CharacterLookups.h"
#include "knowledge/StrokeOverrides.h"
#include "platform/GbkConversion.h"
#include "support/LiteralCharacterRules.h"

namespace corvane {
namespace {

using testing::LiteralCharacterRules;

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

// Corrections are published into state the lookups share, so each test starts and ends with an
// empty text to keep its entries from reaching other tests.
class StrokeOverrideText : public ::testing::Test {
protected:
    void SetUp() override { publishStrokeOverrideText({}); }
    void TearDown() override { publishStrokeOverrideText({}); }
};

TEST_F(StrokeOverrideText, EntriesReadUpToTheirSlash)
{
    struct Case {
        const char* text;
        const char* character;
        // nullopt when no entry for the character is found, as without the dash; 0 when the entry
        // is found but no count reads from it, as without the closing slash or with x.
        std::optional<int> count;
    };
    const Case cases[] = {
        {"张-11/", "张", 11},
        {"张-11", "张", 0},                 // no closing "/"
        {"王-4/张-11", "张", 0},
        {"王-4/张-11", "王", 4},
        {"张-11/张-5/", "张", 11},          // the first entry counts
        {"张-11李-5/", "张", 11},           // the field runs to the next "/"
        {"张- 9/", "张", 9},
        {"张-x/", "张", 0},
        {"张-11/", "王", std::nullopt},
        {"", "张", std::nullopt},
        {"张11/", "张", std::nullopt},
    };
    for (const Case& c : cases) {
        StrokeOverrides overrides = parseStrokeOverrides(gbk(c.text));
        EXPECT_EQ(overrides.countOf(gbk(c.character)), c.count) << c.text << " " << c.character;
        // The literal rules must give the same answer for every case.
        EXPECT_EQ(LiteralCharacterRules::overrideStrokes(gbk(c.text), gbk(c.character)), c.count) << c.text;
    }
}

TEST_F(StrokeOverrideText, ComesBeforeEveryTable)
{
    int tableCount = kangxiStrokes(gbk("健"));
    EXPECT_EQ(strokeOverrideText(), "");
    // The trailing 王 has no dash, so it forms no entry.
    publishStrokeOverrideText(gbk("张-11/健-3/王"));
    EXPECT_EQ(strokeOverrideText(), gbk("张-11/健-3/王"));
    EXPECT_EQ(kangxiStrokes(gbk("张")), 11);
    EXPECT_EQ(kangxiStrokes(gbk("健")), 3);
    EXPECT_EQ(kangxiStrokes(gbk("天")), 4);  // no entry: the tables answer
    // 11 from the 张 entry plus 3 from the 健 entry, with no table count involved.
    EXPECT_EQ(kangxiStrokeSum(gbk("张健")), 14);
    EXPECT_EQ(nameAttributes(gbk("张健")).kangxiSum, 14);
    // An entry without its slash still wins over the tables and yields 0, not the table count.
    publishStrokeOverrideText(gbk("张-11"));
    EXPECT_EQ(kangxiStrokes(gbk("张")), 0);
    publishStrokeOverrideText({});
    EXPECT_EQ(kangxiStrokes(gbk("健")), tableCount);
}

TEST_F(StrokeOverrideText, LookupsEqualTheLiteralChain)
{
    // Mixes readable entries with ones that have an empty count, a count followed by a letter, no
    // slash, an ASCII key, a leading space, a traditional character and a character whose second
    // byte is 0x7C.
    const std::string text = gbk("张-11/健-3/東-7/a-5/ 8-2/哎-/王-1x/鑫-") + "\xC1\x7C-9/" + gbk("松-25");
    publishStrokeOverrideText(text);
    LiteralCharacterRules literal(LiteralCharacterRules::Search::BoundaryMap);
    std::vector<std::string> texts;
    // Takes the two bytes at every character boundary, so starts on single bytes such as digits,
    // dashes and slashes are compared too.
    for (std::size_t i = 0; i + 1 < text.size(); i += characterLengthAt(text, i)) texts.push_back(text.substr(i, 2));
    for (const char* utf8 : {"张", "健", "天", "松", "哎", "王", "鑫", "轩"}) texts.push_back(gbk(utf8));
    for (const std::string& x : texts) EXPECT_EQ(kangxiStrokes(x), literal.kangxiStrokes(x, text)) << gbkToUtf8(x);
}

// One reader against the single write: it sees the table's answer or the
// correction, and the text empty or whole, never anything between.
TEST_F(StrokeOverrideText, ReaderRacingThePublicationSeesOldOrNew)
{
    const std::string zhang = gbk("张");
    const std::string text = gbk("王-1/张-30/");
    const int before = kangxiStrokes(zhang);
    // The correction must differ from the table's count, or old and new answers could not be told
    // apart.
    ASSERT_NE(before, 30);
    // reading lets the main thread publish only once the reader has entered its loop; torn records
    // any answer that is neither old nor new.
    std::atomic<bool> reading{false};
    std::atomic<bool> torn{false};
    std::thread reader([&] {
        // The deadline ends the loop if the new value never shows, so the check after join fails
        // instead of the test hanging.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool seenNew = false;
        while (!seenNew && std::chrono::steady_clock::now() < deadline) {
            reading.store(true);
            std::string seenText = strokeOverrideText();
            int count = kangxiStrokes(zhang);
            if ((count != before && count != 30) || (!seenText.empty() && seenText != text)) torn.store(true);
            seenNew = count == 30 && seenText == text;
        }
    });
    while (!reading.load()) std::this_thread::yield();
    publishStrokeOverrideText(text);
    reader.join();
    EXPECT_FALSE(torn.load());
    EXPECT_EQ(kangxiStrokes(zhang), 30);
}

}  // namespace
}  // namespace corvane
