#include <gtest/gtest.h>

#include <set>

#include "classics/ClassicLines.h"
#include "classics/ClassicSource.h"
#include "evaluation/EvaluationReport.h"
#include "generation/ClassicsMode.h"
#include "generation/GenerationTestSupport.h"
#include "generation/ResultListActions.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// A small table in the data files' format: two works hold lines, the others none.
struct TestLines {
    std::array<std::string, kClassicWorkCount> texts;
    std::unique_ptr<ClassicLines> lines;
    TestLines()
    {
        texts[static_cast<std::size_t>(ClassicWork::Shijing)] = gbk(
            "# comment\n@周南·关雎|\n关关雎鸠，在河之洲\n窈窕淑女，君子好逑\n@小雅·鹿鸣|\n呦呦鹿鸣，食野之苹\n");
        texts[static_cast<std::size_t>(ClassicWork::Tangshi)] = gbk("@静夜思|李白\r\n床前明月光，疑是地上霜\r\n");
        std::array<std::string_view, kClassicWorkCount> views;
        for (std::size_t w = 0; w < kClassicWorkCount; ++w) views[w] = texts[w];
        lines = std::make_unique<ClassicLines>(views);
    }
};

std::vector<std::string> linesOf(const ClassicLines& lines, std::span<const std::uint32_t> ids)
{
    std::vector<std::string> texts;
    for (std::uint32_t id : ids) texts.push_back(utf8(lines.line(id).text));
    return texts;
}

}  // namespace

TEST(ClassicLines, ReadsPiecesAndIndexesEachLineOnceUnderEveryCharacter)
{
    TestLines t;
    const ClassicLines& lines = *t.lines;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.workBegin(ClassicWork::Shijing), 0u);
    EXPECT_EQ(lines.workEnd(ClassicWork::Shijing), 3u);
    EXPECT_EQ(lines.workBegin(ClassicWork::Tangshi), 3u);
    ClassicLine moon = lines.line(3);
    EXPECT_EQ(utf8(moon.text), "床前明月光，疑是地上霜");  // the CR of a CR LF file is no part of the line
    EXPECT_EQ(utf8(moon.author), "李白");
    EXPECT_EQ(utf8(lines.line(2).title), "小雅·鹿鸣");

    EXPECT_EQ(linesOf(lines, lines.linesHolding(gbk("关"))), std::vector<std::string>{"关关雎鸠，在河之洲"});
    EXPECT_EQ(linesOf(lines, lines.linesHolding(gbk("之"))),
              (std::vector<std::string>{"关关雎鸠，在河之洲", "呦呦鹿鸣，食野之苹"}));
    // Marks, absent characters and texts that are not one character find nothing.
    EXPECT_TRUE(lines.linesHolding(gbk("，")).empty());
    EXPECT_TRUE(lines.linesHolding(gbk("龙")).empty());
    EXPECT_TRUE(lines.linesHolding(gbk("关雎")).empty());
    EXPECT_TRUE(lines.linesHolding("a").empty());
}

TEST(ClassicLines, BuiltInTablesHoldEveryWorkAndItsIndexAnswers)
{
    const ClassicLines& lines = ClassicLines::builtIn();
    for (std::size_t w = 0; w < kClassicWorkCount; ++w)
        EXPECT_LT(lines.workBegin(static_cast<ClassicWork>(w)), lines.workEnd(static_cast<ClassicWork>(w)))
            << utf8(classicWorkName(static_cast<ClassicWork>(w)));
    std::optional<ClassicSource> found = findVerbatimSource(lines, gbk("淑女"));
    ASSERT_TRUE(found);
    EXPECT_EQ(classicSourceNote(lines, *found), gbk("「窈窕〔淑女〕，君子好逑」《诗经·周南·关雎》，相连取字"));
    for (std::uint32_t id : lines.linesHolding(gbk("逑")))
        EXPECT_NE(utf8(lines.line(id).text).find("逑"), std::string::npos);
}

TEST(ClassicSource, CitesEachKindOfWorkAndMarksTheChosenCharacters)
{
    TestLines t;
    const ClassicLines& lines = *t.lines;
    ClassicSource apart{1, {4, 16}, 2};  // 淑 and 逑: byte offsets in 窈窕淑女，君子好逑
    EXPECT_EQ(utf8(sourceBody(lines, apart)), "淑逑");
    EXPECT_EQ(classicSourceNote(lines, apart), gbk("「窈窕〔淑〕女，君子好〔逑〕」《诗经·周南·关雎》，隔字取字"));
    EXPECT_EQ(classicSourceHtml(lines, apart),
              gbk("「窈窕<b><font color=\"#C00000\">淑</font></b>女，君子好<b><font color=\"#C00000\">逑</font></b>」"
                  "《诗经·周南·关雎》，隔字取字"));
    ClassicSource moon{3, {4, 6}, 2};
    EXPECT_TRUE(takenAdjacent(moon));
    EXPECT_EQ(classicSourceNote(lines, moon), gbk("「床前〔明月〕光，疑是地上霜」唐·李白《静夜思》，相连取字"));

    struct Case {
        ClassicWork work;
        const char* title;
        const char* author;
        const char* citation;
    } cases[] = {
        {ClassicWork::Chuci, "离骚", "屈原", "屈原《楚辞·离骚》"},
        {ClassicWork::Daxue, "", "", "《大学》"},
        {ClassicWork::Mengzi, "梁惠王上", "", "《孟子·梁惠王上》"},
        {ClassicWork::Songci, "水调歌头", "苏轼", "宋·苏轼《水调歌头》"},
    };
    for (const Case& c : cases) {
        std::string title = gbk(c.title), author = gbk(c.author);
        EXPECT_EQ(utf8(classicCitation({"", c.work, title, author})), c.citation);
    }
}

TEST(ClassicsMode, DrawsCharactersOfOneLineInOrderAndHoldsFixedOnesAtTheirPlace)
{
    TestLines t;
    const ClassicLines& lines = *t.lines;
    SeededRandom random(5);
    // 之 is never a free character; 关关 and 鸠 are the only ways to end in 鸠 with 关 first.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::optional<ClassicDraw> draw = drawFromLine(lines, 0, classicSlots(2, {gbk("关"), "", "", ""}), random);
        ASSERT_TRUE(draw);
        EXPECT_EQ(draw->body, sourceBody(lines, draw->source));
        seen.insert(utf8(draw->body));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"关关", "关雎", "关鸠", "关在", "关河", "关洲"}));
    // A fixed text of two characters must stand as two characters that follow one another.
    std::optional<ClassicDraw> joined = drawFromLine(lines, 1, classicSlots(2, {gbk("君子"), "", "", ""}), random);
    ASSERT_TRUE(joined);
    EXPECT_EQ(utf8(joined->body.substr(0, 4)), "君子");
    EXPECT_FALSE(drawFromLine(lines, 1, classicSlots(2, {gbk("子君"), "", "", ""}), random));
    EXPECT_FALSE(drawFromLine(lines, 1, classicSlots(3, {"", "", gbk("窈"), ""}), random));
}

TEST(ClassicsMode, RunIsSeededKeepsSourcesThroughTheRebuildAndHonoursWorksAndExclusions)
{
    TestLines t;
    auto run = [&](std::uint64_t seed, ClassicWorkSet works, std::vector<std::string> exclusions) {
        RecordingFrontEnd frontEnd;
        SeededRandom random(seed);
        GenerationRequest request;
        request.nameLength = 2;
        request.classicWorks = works;
        request.exclusions = std::move(exclusions);
        GenerationRun generation(request, frontEnd, random);
        EXPECT_EQ(runClassics(generation, *t.lines), RunOutcome::Finished);
        for (const CandidateName& row : frontEnd.rows) {
            EXPECT_TRUE(row.source());
            EXPECT_EQ(row.body(), sourceBody(*t.lines, *row.source()));
        }
        return std::make_pair(frontEnd.bodies(), generation.classicSources);
    };
    ClassicWorkSet tang;
    tang.set(static_cast<std::size_t>(ClassicWork::Tangshi));
    auto [first, sources] = run(9, allClassicWorks(), {});
    EXPECT_EQ(first, run(9, allClassicWorks(), {}).first);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
    // Only the Tang line: 10 drawable characters give 45 bodies at most, all of them in time.
    auto [moon, unused] = run(3, tang, {gbk("月")});
    EXPECT_EQ(moon.size(), 36u);
    for (const std::string& body : moon) EXPECT_EQ(body.find("月"), std::string::npos);

    // Rows rebuilt after filtering keep the source of their body.
    RecordingFrontEnd frontEnd;
    SeededRandom unused2(0);
    GenerationRun rebuild(GenerationRequest{}, frontEnd, unused2);
    rebuild.classicSources = sources;
    rebuildResultList(rebuild, {gbk(first[0]), gbk("美达")});
    ASSERT_EQ(frontEnd.rows.size(), 2u);
    EXPECT_EQ(frontEnd.rows[0].source(), sources.at(gbk(first[0])));
    EXPECT_FALSE(frontEnd.rows[1].source());
}

TEST(ClassicSource, EvaluationReportOfATakenBodyGainsItsSourceParagraph)
{
    TestLines t;
    ClassicSource moon{3, {4, 6}, 2};
    const std::string html = classicSourceHtml(*t.lines, moon);
    const std::string page = evaluateName(gbk("苏州"), gbk("明月"), gbk("软件有限公司"), true, html).page;
    EXPECT_NE(page.find(gbk("<p><b>出处：</b>") + html + "</p>"), std::string::npos);
    EXPECT_EQ(evaluateName(gbk("苏州"), gbk("明月"), gbk("软件有限公司"), true).page.find(gbk("出处")), std::string::npos);
}
