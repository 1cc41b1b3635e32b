#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "evaluation/EvaluationReport.h"
#include "evaluation/SoundSection.h"
#include "evaluation/Verdicts.h"
#include "knowledge/CharacterLookups.h"
#include "naming/NameRating.h"
#include "platform/GbkConversion.h"
#include "text/TextOperations.h"

using namespace corvane;

namespace {

std::string gbk(const std::string& utf8) { return utf8ToGbk(utf8); }

// The worked example's page (上海 / 明星 / 科技有限公司), GBK bytes.
std::string workedExamplePage()
{
    std::ifstream file(CORVANE_SOURCE_DIR "/tests/evaluation/data/WorkedExample.htm", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

long occurrences(const std::string& text, const std::string& key)
{
    long count = 0;
    for (long at = findText(text, key); at > 0; at = findText(text, key, at + static_cast<long>(key.size()))) ++count;
    return count;
}

const std::string kScoreCell = "<font size=\"6\">";

}  // namespace

TEST(CleanNameInput, RemovesDigitsLettersMarksAndSpacesOnly)
{
    const struct {
        std::string input;
        std::string cleaned;
    } cases[] = {
        {gbk("A1b-2 明星"), gbk("明星")},
        {gbk("明.星"), gbk("明星")},
        {gbk("XYZ明?!()[]{};:,<>|\\/-+=星abc"), gbk("明星")},
        {gbk("＃明星"), gbk("＃明星")},        // full-width mark stays
        {gbk("#明星"), gbk("#明星")},          // not in the set
        {gbk("１２明　星"), gbk("１２明　星")},  // full-width digits and space stay
        {"\x81" "ab", "\x81" "a"},              // the trail byte of a character is never taken for a letter
        {gbk("明") + "\xC3", gbk("明") + "\xC3"},  // a lead byte at the end stays as it is
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanNameInput(c.input), c.cleaned) << gbkToUtf8(c.input);
}

TEST(EvaluateName, WorkedExamplePageMatchesByteForByte)
{
    const EvaluationReport report = evaluateName(gbk("上海"), gbk("明星"), gbk("科技有限公司"), true);
    EXPECT_EQ(report.cleanedPrefix, gbk("上海"));
    EXPECT_EQ(report.cleanedBody, gbk("明星"));
    EXPECT_EQ(report.cleanedSuffix, gbk("科技有限公司"));
    EXPECT_EQ(report.bodyStrokes, 17);
    EXPECT_EQ(report.wholeStrokes, 77);
    const std::string expected = workedExamplePage();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(report.page, expected);
    // Typed with spaces, Latin letters and digits, the same name gives the same page.
    EXPECT_EQ(evaluateName(gbk(" 上海 "), gbk("Ming明 星2"), gbk("科技-有限公司 Ltd."), true).page, expected);
}

// Without the whole name the page is the worked example's page minus its second
// table and score box, with the sound section of the body heard alone; prefix
// and suffix are still cleaned and summed.
TEST(EvaluateName, BareNameShowsOnlyTheBody)
{
    const EvaluationReport report = evaluateName(gbk("上海"), gbk("明星"), gbk("科技有限公司"), false);
    const std::string full = workedExamplePage();
    const std::size_t wholeStart = full.find("<br><table border=");
    const std::size_t soundStart = full.find("<br><table border=", wholeStart + 1);
    const std::size_t footerStart = full.find("<p></p>");
    ASSERT_NE(wholeStart, std::string::npos);
    ASSERT_NE(soundStart, std::string::npos);
    ASSERT_NE(footerStart, std::string::npos);
    EXPECT_EQ(report.page, full.substr(0, wholeStart) + soundSection(rateName({}, gbk("明星"), {})) + full.substr(footerStart));
    EXPECT_EQ(report.wholeStrokes, 77);
    EXPECT_EQ(report.cleanedPrefix, gbk("上海"));
    EXPECT_FALSE(containsText(report.page, gbk("整体名称：")));
    EXPECT_FALSE(containsText(report.page, gbk("上海")));
    EXPECT_EQ(occurrences(report.page, kScoreCell), 1);
}

TEST(EvaluateName, EmptyBodyGivesEmptyPage)
{
    for (const char* body : {"", "abc", "A1 b-2 (x)"}) {
        const EvaluationReport report = evaluateName(gbk("上海"), body, gbk("科技有限公司"), true);
        EXPECT_EQ(report.page, "") << body;
        EXPECT_EQ(report.cleanedBody, "");
        EXPECT_EQ(report.cleanedPrefix, gbk("上海"));
        EXPECT_EQ(report.bodyStrokes, 0);
        EXPECT_EQ(report.wholeStrokes, 0);
    }
}

// Totals above 81 are shown as they are, with the block and score of the reduced number.
TEST(EvaluateName, TotalsAboveEightyOneShowUnreduced)
{
    const std::string body = gbk("限限限限限上科");  // 5 x 14 + 3 + 9
    ASSERT_EQ(kangxiStrokeSum(body), 82);
    const EvaluationReport report = evaluateName(gbk("上海"), body, gbk("科技有限公司"), true);
    EXPECT_EQ(report.bodyStrokes, 82);
    EXPECT_EQ(report.wholeStrokes, 14 + 82 + 46);  // 142, read as 62
    EXPECT_TRUE(containsText(report.page, gbk("（82）")));
    EXPECT_TRUE(containsText(report.page, gbk("（142）")));
    EXPECT_FALSE(containsText(report.page, gbk("（2）")));
    EXPECT_FALSE(containsText(report.page, gbk("（62）")));
    EXPECT_TRUE(containsText(report.page, gbk("动摇不安，一荣一枯，一盛一衰，劳而无功。")));  // the sentence of 2
    EXPECT_EQ(occurrences(report.page, kScoreCell + "98</font>"), 2);
}

// Each part is walked in 2-byte slices of its own: an odd byte count in the
// prefix must not shift the slices of the body and suffix.
TEST(EvaluateName, PartsAreSlicedApart)
{
    const EvaluationReport report = evaluateName(gbk("上海#"), gbk("明星"), gbk("公司"), true);
    EXPECT_EQ(report.cleanedPrefix, gbk("上海#"));
    EXPECT_EQ(report.bodyStrokes, 17);
    EXPECT_EQ(report.wholeStrokes, 14 + 17 + 9);
    EXPECT_TRUE(containsText(report.page, gbk("上海#明星公司")));
}

// The score and the placeholders of the page frame are filled into their own
// pieces only, so a name that reads like a placeholder shows as typed.
TEST(EvaluateName, NamesLikePlaceholdersStayAsTyped)
{
    const std::string body = gbk("分数替换");
    const EvaluationReport report = evaluateName({}, body, {}, false);
    ASSERT_FALSE(report.page.empty());
    EXPECT_TRUE(containsText(report.page, "<b>" + body + "</b>"));
    EXPECT_EQ(occurrences(report.page, kScoreCell + std::to_string(strokeScore(report.bodyStrokes)) + "</font>"), 1);
}

// A body no stroke source knows totals 0: it still gets a table, its total and the lowest score.
TEST(EvaluateName, UnknownCharactersGetTheNoNumberBlock)
{
    const std::string body = gbk("①②");
    ASSERT_EQ(kangxiStrokeSum(body), 0);
    const EvaluationReport report = evaluateName({}, body, {}, false);
    EXPECT_EQ(report.bodyStrokes, 0);
    EXPECT_TRUE(containsText(report.page, gbk("<b>①②</b> </font>（0）")));
    EXPECT_TRUE(containsText(report.page, gbk("笔画无考，数理不明，无从测算，宜换他名。")));
    EXPECT_TRUE(containsText(report.page, kScoreCell + "98</font>"));
}

TEST(EvaluateName, OddBytesAndLongInputsNeverFail)
{
    std::mt19937 random(20111229);
    for (int round = 0; round < 200; ++round) {
        std::string parts[3];
        for (std::string& part : parts) {
            part.resize(random() % 24);
            for (char& byte : part) byte = static_cast<char>(random() % 256);
        }
        const EvaluationReport report = evaluateName(parts[0], parts[1], parts[2], round % 2 == 0);
        EXPECT_EQ(report.page.empty(), report.cleanedBody.empty());
        EXPECT_GE(report.wholeStrokes, report.bodyStrokes);
    }
    std::string longBody;
    for (int i = 0; i < 5000; ++i) longBody += gbk("明");
    const EvaluationReport report = evaluateName(gbk("上海"), longBody, gbk("公司"), true);
    EXPECT_EQ(report.bodyStrokes, 8 * 5000);
    EXPECT_TRUE(containsText(report.page, gbk("（40000）")));
}
