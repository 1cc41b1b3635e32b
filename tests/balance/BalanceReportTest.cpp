/*
 * Exercises the report builder and its parts: the five grids worked out from Kangxi stroke counts,
 * the stroke memo and its published corrections, the element tally, and the full report with its
 * replacing messages and surname question. The library reads and writes GBK bytes, so inputs are
 * converted from UTF-8 on the way in and results back to UTF-8 for comparison. Questions are
 * answered by a recorder that logs each one and returns one fixed answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "balance/BalanceReport.h"
#include "balance/BirthChart.h"
#include "balance/FiveGrids.h"
#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }
std::string utf8(std::string_view gbkText) { return gbkToUtf8(gbkText); }

// Records the questions and answers them all alike.
struct QuestionRecorder {
    bool answer = false;
    std::vector<std::string> questions;
    // The returned callback captures this, so the recorder must outlive every buildBalanceReport
    // call that uses it; each question is stored converted to UTF-8.
    BalanceQuestion asker()
    {
        return [this](const std::string& question) {
            questions.push_back(utf8(question));
            return answer;
        };
    }
};

// Year and month are fixed at 2008 and 9; day and hour default to the worked example's 10 and 15.
BalanceReport reportFor(std::string_view surname, std::string_view given, QuestionRecorder& recorder,
                        const char* day = "10", const char* hour = "15")
{
    return buildBalanceReport(gbk(surname), gbk(given), "2008", "9", day, hour, recorder.asker());
}

}  // namespace

// Kangxi counts of the characters used below: 天 4, 地 6, 健 11, 傲 13, 轩 10, 松 18.
TEST(FiveGrids, AddOneOnlyForSingleCharacterParts)
{
    struct Case {
        const char* surname;
        const char* given;
        int heaven, earth, person, outer, total;
        const char* talents;
    };
    // Rows with at most two surname and three given characters follow one rule: heaven is the
    // surname counts plus one for a single character, earth the same for the given name, person
    // the last surname count plus the first given count, total all counts, and outer total minus
    // person plus one per single-character part. Traced for 天|健傲轩: heaven 4+1=5, earth
    // 11+13+10=34, person 4+11=15, total 38, outer 38-15+1=24.
    const Case cases[] = {
        {"天", "地", 5, 7, 10, 2, 10, "土水金"},
        {"天地", "健傲", 10, 24, 17, 17, 34, "水金火"},
        {"天", "健傲轩", 5, 34, 15, 24, 38, "土土火"},
        {"天地", "健", 10, 12, 17, 5, 21, "水金木"},
        {"天", "健傲轩松", 5, 0, 4, 1, 4, "土火水"},     // four given characters: no earth grid
        {"天地健", "傲", 0, 14, 13, 1, 13, "水火火"},    // three surname characters: no heaven grid
        {"", "", 0, 0, 0, 0, 0, "水水水"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.surname) + "|" + c.given);
        FiveGrids grids = fiveGridsOf(gbk(c.surname), gbk(c.given));
        EXPECT_EQ(grids.heavenGrid, c.heaven);
        EXPECT_EQ(grids.earthGrid, c.earth);
        EXPECT_EQ(grids.personGrid, c.person);
        EXPECT_EQ(grids.outerGrid, c.outer);
        EXPECT_EQ(grids.totalGrid, c.total);
        EXPECT_EQ(utf8(grids.threeTalents), c.talents);
    }
}

TEST(FiveGrids, MemoGivesExactlyTheLookupsCounts)
{
    const char* characters[] = {"天", "地", "傲", "松", "尸", "东", "鍾", "a1"};
    // The second round runs after the memo was cleared, so the counts must also match once the
    // memo fills again.
    for (int round = 0; round < 2; ++round) {
        for (const char* character : characters)
            EXPECT_EQ(memoKangxiStrokes(gbk(character)), kangxiStrokes(gbk(character))) << character;
        EXPECT_EQ(memoKangxiStrokes(""), 0);  // clears the memo
        EXPECT_EQ(memoKangxiStrokes("a"), 0);
    }
}

// The update check publishes corrections after start-up; grids worked out
// before must not keep the old counts.
TEST(FiveGrids, ACorrectionArrivingLaterChangesTheGrids)
{
    // Starting and ending with an empty correction text keeps other tests free of this correction.
    publishStrokeOverrideText({});
    const int before = kangxiStrokes(gbk("张"));
    const FiveGrids first = fiveGridsOf(gbk("张"), gbk("明"));
    EXPECT_EQ(first.heavenGrid, before + 1);

    // The correction gives 张 20 strokes, so heaven becomes 20+1=21 and total moves by 20 minus the
    // earlier count, with no memo cleared in between.
    publishStrokeOverrideText(gbk("张-20/"));
    const FiveGrids corrected = fiveGridsOf(gbk("张"), gbk("明"));
    EXPECT_EQ(corrected.heavenGrid, 21);
    EXPECT_EQ(corrected.totalGrid, first.totalGrid - before + 20);
    EXPECT_EQ(memoKangxiStrokes(gbk("张")), 20);

    publishStrokeOverrideText({});
    EXPECT_EQ(fiveGridsOf(gbk("张"), gbk("明")).heavenGrid, before + 1);
}

TEST(ElementTally, FourIsOverweightZeroIsLacking)
{
    struct Case {
        const char* tally;
        const char* overweight;
        const char* lacking;
    };
    // Elements are counted in the order 金木水火土 and anything else, such as 未, is skipped; a count of
    // four or more is overweight and zero is lacking. In the first row 金 appears four times and 木
    // not at all.
    const Case cases[] = {
        {"火土  土水  金金  水土  金金", "金", "木"},
        {"金金金  木木木木  水", "木", "火土"},
        {"金木  水火  土未", "无", "无"},
        {"未未  ", "无", "金木水火土"},
        {"土土土土土  火火火火", "火土", "金木水"},
    };
    for (const auto& c : cases) {
        ElementTally tally = tallyElements(gbk(c.tally));
        EXPECT_EQ(utf8(tally.overweightElements), c.overweight) << c.tally;
        EXPECT_EQ(utf8(tally.lackingElements), c.lacking) << c.tally;
    }
    // counts follows the same 金木水火土 order.
    EXPECT_EQ(tallyElements(gbk("金金金金  木")).counts, (std::array<int, 5>{4, 1, 0, 0, 0}));
}

TEST(BalanceReport, WholeReportForTheWorkedExample)
{
    QuestionRecorder recorder;
    BalanceReport report = reportFor("天", "地", recorder);
    // An all-Chinese surname raises no question.
    EXPECT_TRUE(recorder.questions.empty());
    EXPECT_EQ(utf8(report.text),
              "公司老板姓名:天地  (tian  di)\r\n"
              "简体笔画:10  康熙字:天地  康熙笔画:10  五行属性:火土\r\n"
              "天格:5  地格:7  人格:10  外格:2  总格:10  三才:土水金\r\n\r\n"
              "公历：2008年9月10日15时(星期三)\r\n"
              "农历：戊子年八月十一日申时\r\n"
              "春节：2月7日\r\n"
              "天运五行：火\r\n"
              "纳音：霹雳火  石榴木  桑柘木  石榴木\r\n"
              "八字：戊子  辛酉  癸丑  庚申\r\n"
              "五行：土水  金金  水土  金金 (五行缺木火)\r\n"
              "生肖：鼠\r\n\r\n"
              "姓名生辰八字五行总计:火土  土水  金金  水土  金金\r\n"
              "偏重的五行元素:金  缺少的五行元素:木\r\n\r\n"
              "公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺\r\n");
}

TEST(BalanceReport, ReplacingMessages)
{
    QuestionRecorder recorder;
    EXPECT_EQ(reportFor("", "地", recorder).text, NameMissingText);
    EXPECT_EQ(reportFor("天", "", recorder).text, NameMissingText);
    EXPECT_EQ(reportFor("", "", recorder).text, NameMissingText);
    // Any invalid input replaces the whole text with one message, and none of these cases asks
    // anything.
    EXPECT_EQ(reportFor("天", "地", recorder, "31").text, NoSuchTimeText);        // 31 September
    EXPECT_EQ(reportFor("天", "地", recorder, "10", "24").text, NoSuchTimeText);  // hour 24
    EXPECT_EQ(buildBalanceReport(gbk("天"), gbk("地"), "2049", "1", "1", "0", recorder.asker()).text, OutsideCalendarText);
    EXPECT_TRUE(recorder.questions.empty());
}

TEST(BalanceReport, AsksAboutNonChineseCharactersInTheSurnameOnly)
{
    QuestionRecorder no;
    // The given name 地3 is not checked, so only Li is questioned; answering no keeps the surname,
    // and the report shows the name as typed.
    BalanceReport kept = reportFor("Li", "地3", no);
    ASSERT_EQ(no.questions.size(), 1u);
    EXPECT_EQ(no.questions[0], "'公司老板姓名'内含非中文字符'il',是否清除?");
    EXPECT_EQ(kept.surname, "Li");
    EXPECT_EQ(utf8(kept.text).rfind("公司老板姓名:Li地3  (", 0), 0u);

    QuestionRecorder yes;
    yes.answer = true;
    BalanceReport cleaned = reportFor("L天i", "地", yes);
    ASSERT_EQ(yes.questions.size(), 1u);
    EXPECT_EQ(yes.questions[0], "'公司老板姓名'内含非中文字符'il',是否清除?");
    EXPECT_EQ(utf8(cleaned.surname), "天");
    EXPECT_EQ(utf8(cleaned.text).rfind("公司老板姓名:天地  (tian  di)\r\n", 0), 0u);

    // Nothing left of the surname: the report is still built from what is left.
    QuestionRecorder emptied;
    emptied.answer = true;
    // With the surname emptied only 地 counts: heaven 0, earth 6+1=7, person 0+6=6, outer 1, total
    // 6.
    BalanceReport fromGiven = reportFor("Li", "地", emptied);
    EXPECT_EQ(fromGiven.surname, "");
    EXPECT_EQ(utf8(fromGiven.text).rfind("公司老板姓名:地  (di)\r\n", 0), 0u);
    EXPECT_NE(utf8(fromGiven.text).find("天格:0  地格:7  人格:6  外格:1  总格:6"), std::string::npos);

    // A given name with digits is never questioned.
    QuestionRecorder never;
    reportFor("天", "12", never);
    EXPECT_TRUE(never.questions.empty());
}

TEST(BalanceReport, OddBytesAndHugePastesDoNotBreakIt)
{
    QuestionRecorder recorder;
    // A 20000-byte surname of one repeated byte and a one-byte given name must still produce a
    // built report rather than a message.
    std::string huge(20000, '\xB0');
    BalanceReport report = buildBalanceReport(huge, "\xFF", "2008", "9", "10", "15", recorder.asker());
    EXPECT_NE(report.text.find("\xB9\xAB\xCB\xBE"), std::string::npos);  // built, whatever the slices yield
    // A 5000-digit year cannot be read as a year and counts as an impossible time.
    report = buildBalanceReport("\x80", gbk("地") + "\xC4", std::string(5000, '9'), "9", "10", "15", recorder.asker());
    EXPECT_EQ(report.text, NoSuchTimeText);
}
