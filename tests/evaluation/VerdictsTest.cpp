#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "evaluation/Verdicts.h"
#include "platform/GbkConversion.h"
#include "text/TextOperations.h"

using namespace corvane;

namespace {

std::string gbk(const std::string& utf8) { return utf8ToGbk(utf8); }

const std::vector<int> kAuspicious = {1,  3,  5,  6,  7,  8,  11, 13, 15, 16, 17, 18, 21, 23, 24, 25, 29,
                                      31, 32, 33, 35, 37, 39, 41, 45, 47, 48, 52, 63, 65, 67, 68, 73, 81};
const std::vector<int> kHalfAuspicious = {26, 27, 30, 38, 40, 42, 43, 50, 51, 53, 55, 57, 58, 61, 71, 75, 77, 78, 80};

std::string expectedVerdict(int n)
{
    for (int a : kAuspicious)
        if (a == n) return "吉";
    for (int h : kHalfAuspicious)
        if (h == n) return "半吉";
    return "凶";
}

const std::string kLeader = R"(<font color="#0000FF">+首领运（智慧仁勇、立上位、能领导众人）</font><br />)";
const std::string kWealth = R"(<font color="#800080">+富贵运（多钱财、富贵、白手可获巨财）</font><br />)";
const std::string kArtist =
    R"(<font color="ff00ff">+艺能运（富有艺术天才，对审美、艺术、演艺、体育有通达之能）</font><br />)";

std::string expectedFortunes(int n)
{
    switch (n) {
    case 3: case 21: case 23: case 31: case 37: case 39: case 45: case 47: return kLeader;
    case 15: case 24: case 32: case 52: return kWealth;
    case 14: case 18: case 26: case 35: case 38: case 48: return kArtist;
    case 16: case 41: return kLeader + kWealth;
    case 13: return kLeader + kArtist;
    case 33: return kWealth + kArtist;
    case 29: return kLeader + kWealth + kArtist;
    default: return "";
    }
}

const std::string kTableTag =
    R"(<table border="1" cellpadding="5" bgcolor="#F6F6F6" cellspacing="0" width="98%" bordercolordark="#C0C0C0" )"
    R"(bordercolorlight="#C0C0C0" style="border-collapse: collapse; border-left-width: 1px; border-right-width: 1px; )"
    R"(border-top-width: 1px" bordercolor="#C0C0C0">)";
const std::string kNameRow =
    R"(<tr><td height="30" width="20%">主体名称：</td><td><font color="0000ff" style="font-size:16px;">)"
    R"(<b>显示公司名称</b> </font>（显示笔画数）</td></tr>)";
const std::string kVerdictRowStart = R"(<tr><td height="30">解析结果：</td><td><font color="#ff0000">)";
const std::string kVerdictRowEnd = "</font></td></tr>";

// Consumes `part` at `at`, after any run of CR LF when `lineEndsBefore` allows one.
bool take(const std::string& text, std::size_t& at, const std::string& part, bool lineEndsBefore = true)
{
    while (lineEndsBefore && text.compare(at, 2, "\r\n") == 0) at += 2;
    if (text.compare(at, part.size(), part) != 0) return false;
    at += part.size();
    return true;
}

// Four four-character phrases, the first three ending in "，", the last in "。".
bool isVerdictSentence(const std::string& sentence)
{
    if (sentence.size() != 40) return false;
    for (std::size_t phrase = 0; phrase < 4; ++phrase) {
        for (std::size_t c = 0; c < 4; ++c) {
            unsigned char lead = static_cast<unsigned char>(sentence[phrase * 10 + c * 2]);
            if (lead < 0xB0 || lead > 0xF7) return false;  // a hanzi, not a mark
        }
        if (sentence.substr(phrase * 10 + 8, 2) != gbk(phrase < 3 ? "，" : "。")) return false;
    }
    return true;
}

}  // namespace

TEST(VerdictTexts, ClassTextListsEveryNumberWithItsVerdict)
{
    std::string expected = "|";
    for (int n = 1; n <= 81; ++n) expected += std::to_string(n) + "|" + gbk(expectedVerdict(n)) + "|";
    EXPECT_EQ(verdictClassText(), expected);
    EXPECT_EQ(verdictClassText().size(), 516u);
}

// Walks all 81 blocks: order, adjacency, the fixed tags, the verdict row and the
// fortune row, with nothing but CR LF runs between the tags.
TEST(VerdictTexts, EveryBlockHasTheTableShape)
{
    const std::string text(verdictBlockText());
    EXPECT_EQ(text.size(), 52872u);
    std::size_t at = 0;
    std::set<std::string> sentences;
    for (int n = 1; n <= 81; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(take(text, at, gbk("【" + std::to_string(n) + "】"), false));
        const std::size_t bodyStart = at;
        ASSERT_TRUE(take(text, at, gbk(kTableTag), false));
        ASSERT_TRUE(take(text, at, "<tbody>"));
        ASSERT_TRUE(take(text, at, gbk(kNameRow)));
        ASSERT_TRUE(take(text, at, gbk(kVerdictRowStart)));
        const std::string sentence = text.substr(at, 40);
        EXPECT_TRUE(isVerdictSentence(sentence)) << gbkToUtf8(sentence);
        sentences.insert(sentence);
        at += 40;
        ASSERT_TRUE(take(text, at, gbk("　　（" + expectedVerdict(n) + "）") + kVerdictRowEnd, false));
        if (std::string items = expectedFortunes(n); !items.empty()) {
            ASSERT_TRUE(take(text, at, gbk(R"(<tr><td height="30">寓含运势：</td><td>)" + items + "</td></tr>")));
        }
        ASSERT_TRUE(take(text, at, "</tbody>"));
        ASSERT_TRUE(take(text, at, "</table>"));
        EXPECT_EQ(verdictBlock(n), text.substr(bodyStart, at - bodyStart));
        ASSERT_TRUE(take(text, at, gbk("【结束】"), false));
    }
    EXPECT_EQ(at, text.size());
    EXPECT_EQ(sentences.size(), 80u);  // 1 and 81 share theirs; no other two do
}

TEST(VerdictTexts, QuotedSentencesStandAsWritten)
{
    const struct {
        int n;
        const char* sentence;
    } cases[] = {
        {1, "最吉之数，还本归元，能得繁荣，发达成功。　　（吉）"},
        {81, "最吉之数，还本归元，能得繁荣，发达成功。　　（吉）"},
        {2, "动摇不安，一荣一枯，一盛一衰，劳而无功。　　（凶）"},
        {3, "立身处世，有贵人助，天赐吉祥，四海扬名。　　（吉）"},
        {26, "波澜起伏，千变万化，凌驾万难，必可成功。　　（半吉）"},
    };
    for (const auto& c : cases) EXPECT_TRUE(containsText(verdictBlock(c.n), gbk(c.sentence))) << c.n;
}

TEST(Verdicts, ReduceStrokeNumber)
{
    const std::pair<int, int> cases[] = {{1, 1},   {81, 81}, {82, 2},  {161, 81}, {162, 2},
                                         {240, 80}, {0, 0},   {-7, -7}, {INT_MAX, (INT_MAX - 2) % 80 + 2}};
    for (auto [n, reduced] : cases) EXPECT_EQ(reduceStrokeNumber(n), reduced) << n;
    // The closed form agrees with subtracting 80 step by step.
    for (int n = 1; n <= 2000; ++n) {
        int stepwise = n;
        while (stepwise > 81) stepwise -= 80;
        ASSERT_EQ(reduceStrokeNumber(n), stepwise) << n;
    }
}

TEST(Verdicts, ScoresAndVerdictsOfTotals)
{
    const struct {
        int n;
        const char* verdict;
        int score;
    } cases[] = {
        {1, "吉", 100},  {2, "凶", 98},   {26, "半吉", 99}, {81, "吉", 100},  {82, "凶", 98},
        {161, "吉", 100}, {106, "半吉", 99}, {17, "吉", 100}, {77, "半吉", 99}, {80, "半吉", 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strokeScore(c.n), c.score) << c.n;
        EXPECT_EQ(verdictFor(c.n), gbk(c.verdict)) << c.n;
    }
    for (int n = 1; n <= 81; ++n) {
        std::string verdict = expectedVerdict(n);
        EXPECT_EQ(strokeScore(n), verdict == "吉" ? 100 : verdict == "半吉" ? 99 : 98) << n;
    }
}

TEST(Verdicts, BlocksOfReducedTotals)
{
    EXPECT_EQ(verdictBlock(82), verdictBlock(2));
    EXPECT_EQ(verdictBlock(161), verdictBlock(81));
    EXPECT_NE(verdictBlock(1), verdictBlock(2));

    const std::string last = verdictBlock(81);
    EXPECT_EQ(last.substr(last.size() - 8), "</table>");
    EXPECT_FALSE(containsText(last, gbk("【")));

    const std::string three = verdictBlock(3);
    EXPECT_TRUE(containsText(three, gbk("首领运")));
    EXPECT_FALSE(containsText(three, gbk("富贵运")));
    EXPECT_FALSE(containsText(three, gbk("艺能运")));
    EXPECT_FALSE(containsText(verdictBlock(1), gbk("寓含运势")));
}

// A total of 0 (no character known) or below has no number: it is rated 凶 with a
// block of the usual shape that says the strokes could not be counted.
TEST(Verdicts, TotalWithoutNumberStillGetsVerdictScoreAndBlock)
{
    for (int n : {0, -1, INT_MIN}) {
        EXPECT_EQ(strokeScore(n), 98) << n;
        EXPECT_EQ(verdictFor(n), gbk("凶")) << n;
        const std::string block = verdictBlock(n);
        EXPECT_EQ(block.rfind(gbk(kTableTag), 0), 0u);
        EXPECT_TRUE(containsText(block, gbk("显示公司名称")));
        EXPECT_TRUE(containsText(block, gbk("显示笔画数")));
        EXPECT_TRUE(containsText(block, gbk("笔画无考，数理不明，无从测算，宜换他名。　　（凶）")));
        EXPECT_EQ(block.substr(block.size() - 8), "</table>");
    }
}

TEST(Verdicts, NumberElementByLastDigit)
{
    const std::pair<int, const char*> cases[] = {{1, "木"},  {2, "木"},  {3, "火"},  {4, "火"},  {5, "土"},
                                                 {6, "土"},  {7, "金"},  {8, "金"},  {9, "水"},  {10, "水"},
                                                 {23, "火"}, {81, "木"}, {0, "水"},  {-3, "未"}, {107, "金"}};
    for (auto [n, element] : cases) EXPECT_EQ(numberElement(n), gbk(element)) << n;
}
