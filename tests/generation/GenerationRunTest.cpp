#include <gtest/gtest.h>

#include "evaluation/Verdicts.h"
#include "generation/GenerationRun.h"
#include "generation/GenerationTexts.h"
#include "generation/GenerationTestSupport.h"
#include "knowledge/CharacterLookups.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

struct CleaningCase {
    const char* name;
    GenerationMode mode;
    std::string prefix;          // UTF-8
    std::string fixed1;          // UTF-8
    std::vector<bool> answers;   // prefix question first, then suffix question
    std::string suffix;          // UTF-8
    std::vector<std::string> expectedQuestions;
    std::string expectedPrefix;
    std::string expectedFixed1;
    std::string expectedSuffix;
};

}  // namespace

TEST(BeginRun, CleansTheInputsAndAsksAboutNonChineseCharacters)
{
    const std::string suffix = "软件有限公司";
    const std::vector<CleaningCase> cases = {
        {"letters listed once, lower case, in the set's order; Yes cleans", GenerationMode::AutoOne, "Su州", "", {true},
         suffix, {"'地区前缀'内含非中文字符'su',是否清除?"}, "州", "", suffix},
        {"No keeps the prefix", GenerationMode::AutoOne, "Su州", "", {false}, suffix,
         {"'地区前缀'内含非中文字符'su',是否清除?"}, "Su州", "", suffix},
        {"digits before letters before marks", GenerationMode::AutoTwo, "B-2a州", "", {true}, suffix,
         {"'地区前缀'内含非中文字符'2ab-',是否清除?"}, "州", "", suffix},
        {"underscore is not asked about", GenerationMode::AutoOne, "苏_州", "", {}, suffix, {}, "苏_州", "", suffix},
        {"suffix asked after the prefix", GenerationMode::Combination, "苏州", "", {true}, "软件(有限)公司",
         {"'行业后缀'内含非中文字符'()',是否清除?"}, "苏州", "", "软件有限公司"},
        {"fixed box cleaned without a question", GenerationMode::AutoOne, "苏州", "a 水", {}, suffix, {}, "苏州", "水",
         suffix},
        {"full-width space and upper case removed", GenerationMode::Combination, "苏州", "\xE3\x80\x80Z天", {}, suffix, {},
         "苏州", "天", suffix},
        {"auto mode 2 leaves the fixed box alone", GenerationMode::AutoTwo, "苏州", "a 水", {}, suffix, {}, "苏州",
         "a 水", suffix},
    };
    for (const CleaningCase& c : cases) {
        SCOPED_TRACE(c.name);
        GenerationRequest request = requestFor(c.mode, 2, c.prefix, c.suffix);
        request.fixedChars[0] = gbk(c.fixed1);
        RecordingFrontEnd frontEnd;
        frontEnd.answers = c.answers;
        SeededRandom random(1);
        GenerationRun run(request, frontEnd, random);
        ASSERT_TRUE(beginRun(run, c.mode));
        EXPECT_EQ(frontEnd.questions, c.expectedQuestions);
        EXPECT_EQ(utf8(run.request.regionPrefix), c.expectedPrefix);
        EXPECT_EQ(utf8(run.request.industrySuffix), c.expectedSuffix);
        EXPECT_EQ(utf8(run.request.fixedChars[0]), c.expectedFixed1);
        EXPECT_EQ(frontEnd.fixedBoxesWritten, c.mode != GenerationMode::AutoTwo);
        EXPECT_EQ(utf8(run.frame.regionPrefix), c.expectedPrefix);
        EXPECT_EQ(frontEnd.events.front(), "starting");
        EXPECT_EQ(frontEnd.events.back(), "reset");
    }
}

TEST(BeginRun, OnlyAYesWritesTheBoxBack)
{
    RecordingFrontEnd frontEnd;
    frontEnd.answers = {false, true};
    SeededRandom random(1);
    GenerationRun run(requestFor(GenerationMode::AutoTwo, 2, "Su州", "IT公司"), frontEnd, random);
    ASSERT_TRUE(beginRun(run, GenerationMode::AutoTwo));
    EXPECT_EQ(frontEnd.events, (std::vector<std::string>{"starting", "ask -> no", "ask -> yes", "suffix 公司", "reset"}));
}

TEST(BeginRun, AStopDuringTheQuestionsEndsTheRunEarly)
{
    std::atomic<bool> cancel{true};
    RecordingFrontEnd frontEnd;
    SeededRandom random(1);
    GenerationRun run(requestFor(GenerationMode::AutoOne, 2), frontEnd, random);
    run.cancel = &cancel;
    EXPECT_FALSE(beginRun(run, GenerationMode::AutoOne));
    EXPECT_TRUE(std::find(frontEnd.events.begin(), frontEnd.events.end(), "reset") == frontEnd.events.end());
}

TEST(Progress, CaptionEveryTenAttemptsAndBarAtEveryAttempt)
{
    RecordingFrontEnd frontEnd;
    SeededRandom random(1);
    GenerationRun run(requestFor(GenerationMode::AutoOne, 2), frontEnd, random);
    for (long i = 1; i <= 2000; ++i) reportProgress(run, i, 2000);
    ASSERT_EQ(frontEnd.captions.size(), 200u);
    EXPECT_EQ(frontEnd.captions.front(), "%1");  // 10 of 2000 is 0.5 %: halves go up
    EXPECT_EQ(frontEnd.captions[1], "%1");
    EXPECT_EQ(frontEnd.captions.back(), "%100");
    EXPECT_EQ(frontEnd.positions.size(), 2000u);
    EXPECT_EQ(frontEnd.positions[18], 0);   // attempt 19: 0.95 % truncates
    EXPECT_EQ(frontEnd.positions[19], 1);
    EXPECT_EQ(frontEnd.positions.back(), 100);
    endRun(run);
    EXPECT_EQ(frontEnd.captions.back(), "生成");
    EXPECT_EQ(frontEnd.statuses.back(), "提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。");
    EXPECT_EQ(frontEnd.events.back(), "ended");
}

TEST(Progress, PercentCaptionRoundsHalvesUp)
{
    EXPECT_EQ(percentCaption(10, 450), "%2");   // 2.22
    EXPECT_EQ(percentCaption(1, 8), "%13");     // 12.5
    EXPECT_EQ(percentCaption(80, 100), "%80");
    EXPECT_EQ(percentCaption(117590, 125000), "%94");  // 94.072
    EXPECT_EQ(percentCaption(0, 0), "%0");
}

TEST(AcceptCandidate, DropsRepeatsAndNumbersRowsInAcceptanceOrder)
{
    RecordingFrontEnd frontEnd;
    SeededRandom random(1);
    GenerationRun run(requestFor(GenerationMode::AutoOne, 2), frontEnd, random);
    ASSERT_TRUE(beginRun(run, GenerationMode::AutoOne));
    const std::string pool = gbk("美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺");
    int accepted = 0;
    for (int k = 0; k < 25; ++k) {
        std::string body = pool.substr(2 * k, 2) + pool.substr(2 * ((k + 1) % 26), 2);
        EXPECT_TRUE(acceptCandidate(run, body));
        ++accepted;
        EXPECT_FALSE(acceptCandidate(run, body)) << "a repeat is dropped";
    }
    ASSERT_EQ(frontEnd.rows.size(), 25u);
    for (std::size_t k = 0; k < 25; ++k) EXPECT_EQ(frontEnd.rows[k].rowNumber(), std::to_string(k + 1));
    std::string expectedNames, expectedBodies;
    for (const auto& row : frontEnd.rows) {
        expectedNames += std::string(row.fullName()) + "\r\n";
        expectedBodies += std::string(row.body()) + "\r\n";
    }
    EXPECT_EQ(run.listNames, expectedNames);
    EXPECT_EQ(run.resultBodies, expectedBodies);
    EXPECT_EQ(run.acceptedCount, accepted);
}

TEST(CandidateRow, SumsPrefixBodyAndSuffixAndScoresTheKangxiTotal)
{
    AffixFrame frame = measureFrame(gbk("苏州"), gbk("软件有限公司"));
    CandidateName row = buildCandidateName(frame, gbk("天地"), 7);
    const std::string fullName = gbk("苏州天地软件有限公司");
    NameAttributes whole = nameAttributes(fullName);
    EXPECT_EQ(row.rowNumber(), "7");
    EXPECT_EQ(row.fullName(), fullName);
    EXPECT_EQ(row.simplifiedTotal(), std::to_string(whole.simplifiedSum));
    EXPECT_EQ(row.traditionalForm(), whole.traditional);
    EXPECT_EQ(row.kangxiTotal(), std::to_string(whole.kangxiSum));
    EXPECT_EQ(row.kangxiTotal(), std::to_string(frame.prefix.kangxiSum + 10 + frame.suffix.kangxiSum));  // 天 4, 地 6
    EXPECT_EQ(utf8(row.elements()), "火土");  // the body's characters only
    EXPECT_EQ(row.score(), std::to_string(strokeScore(whole.kangxiSum)));
    EXPECT_EQ(row.body(), gbk("天地"));
}

TEST(CandidateRow, AnUnknownCharacterStillGivesARow)
{
    AffixFrame frame = measureFrame("", "");
    CandidateName row = buildCandidateName(frame, "\x81\x40\x81\x40", 1);  // 丂丂: outside GB2312
    EXPECT_EQ(row.simplifiedTotal(), "-2");
    EXPECT_EQ(row.kangxiTotal(), std::to_string(kangxiStrokeSum("\x81\x40\x81\x40")));
    EXPECT_EQ(row.elements().size(), 4u);
    EXPECT_EQ(row.score(), std::to_string(strokeScore(kangxiStrokeSum("\x81\x40\x81\x40"))));
}

TEST(CandidateRow, ColumnsHaveTheListTitlesAndWidths)
{
    std::string titles;
    for (const auto& column : resultColumns()) titles += (titles.empty() ? "" : "\t") + utf8(column.title);
    EXPECT_EQ(titles, "编号\t公司名\t简体笔画\t繁体字\t康熙笔画\t五行属性\t评分\t推荐\t主体");
    EXPECT_EQ(resultColumns()[FullNameColumn].width, 180);
    EXPECT_EQ(resultColumns()[BodyColumn].width, 0);
}
