#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "generation/AutoModes.h"
#include "generation/GenerationTestSupport.h"
#include "generation/ResultListActions.h"
#include "shell/TemporaryHome.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

std::vector<std::string> fieldsOf(const CandidateName& row)
{
    std::vector<std::string> fields;
    for (int column = 0; column < ResultColumnCount; ++column) fields.emplace_back(row.field(column));
    return fields;
}

}  // namespace

TEST(RebuildResultList, GivesTheRowsOfTheRunFromItsBodies)
{
    for (GenerationMode mode : {GenerationMode::AutoOne, GenerationMode::AutoTwo}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RecordingFrontEnd generated;
        SeededRandom random(7);
        GenerationRun run(requestFor(mode, 3), generated, random);
        if (mode == GenerationMode::AutoOne) runAutoOne(run);
        else runAutoTwo(run);
        ASSERT_GT(generated.rows.size(), 100u);

        RecordingFrontEnd rebuilt;
        SeededRandom unused(0);
        GenerationRun rebuild(requestFor(mode, 3), rebuilt, unused);
        ASSERT_EQ(rebuildResultList(rebuild, splitFilteredBodies(run.resultBodies)), RunOutcome::Finished);
        ASSERT_EQ(rebuilt.rows.size(), generated.rows.size());
        for (std::size_t row = 0; row < rebuilt.rows.size(); ++row)
            ASSERT_EQ(fieldsOf(rebuilt.rows[row]), fieldsOf(generated.rows[row])) << "row " << row;
        EXPECT_EQ(rebuild.resultBodies, run.resultBodies);
        EXPECT_EQ(rebuild.listNames, run.listNames);
        // A rebuild neither cleans nor asks, ends on "生成" and leaves the status text alone.
        EXPECT_EQ(rebuilt.events, std::vector<std::string>({"ended"}));
        EXPECT_EQ(rebuilt.captions.back(), "生成");
        EXPECT_TRUE(rebuilt.statuses.empty());
        EXPECT_EQ(rebuilt.positions.back(), 100);
    }
}

TEST(RebuildResultList, NumbersAfreshWithoutTheDuplicateTestAndTakesTheBoxesAsTheyStand)
{
    RecordingFrontEnd frontEnd;
    SeededRandom unused(0);
    // "Su州" is not cleaned: a rebuild asks nothing.
    GenerationRun run(requestFor(GenerationMode::AutoOne, 2, "Su州", "科技"), frontEnd, unused);
    ASSERT_EQ(rebuildResultList(run, {gbk("美达"), gbk("美达"), gbk("易通")}), RunOutcome::Finished);
    ASSERT_EQ(frontEnd.rows.size(), 3u);
    EXPECT_EQ(utf8(frontEnd.rows[1].rowNumber()), "2");
    EXPECT_EQ(utf8(frontEnd.rows[1].fullName()), "Su州美达科技");
    EXPECT_EQ(utf8(run.listNames), "Su州美达科技\r\nSu州美达科技\r\nSu州易通科技\r\n");
    EXPECT_EQ(utf8(run.resultBodies), "美达\r\n美达\r\n易通\r\n");

    RecordingFrontEnd emptied;
    GenerationRun empty(requestFor(GenerationMode::AutoOne, 2), emptied, unused);
    empty.listNames = "old";
    ASSERT_EQ(rebuildResultList(empty, splitFilteredBodies("")), RunOutcome::Finished);
    EXPECT_TRUE(emptied.rows.empty());
    EXPECT_TRUE(empty.listNames.empty());
    EXPECT_EQ(emptied.events, std::vector<std::string>({"ended"}));
    EXPECT_EQ(emptied.captions, std::vector<std::string>({"生成"}));
}

TEST(RebuildResultList, StopsBetweenRowsWhenCancelled)
{
    RecordingFrontEnd frontEnd;
    SeededRandom unused(0);
    std::atomic<bool> cancel{true};
    GenerationRun run(requestFor(GenerationMode::AutoOne, 2), frontEnd, unused);
    run.cancel = &cancel;
    EXPECT_EQ(rebuildResultList(run, {gbk("美达")}), RunOutcome::Stopped);
    EXPECT_TRUE(frontEnd.rows.empty());
    EXPECT_TRUE(frontEnd.events.empty());
}

TEST(SplitFilteredBodies, SplitsAtCrLfWithoutEmptyEntries)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"\r\n", {}},
        {"ab", {"ab"}},
        {"ab\r\n", {"ab"}},
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\r\n\r\ncd\r\n", {"ab", "cd"}},
        {"a\nb\r\n", {"a\nb"}},  // a lone LF is part of the entry
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(splitFilteredBodies(text), expected) << text;
}

TEST(BodyFromFullName, RemovesEveryPrefixThenEverySuffixOccurrence)
{
    struct Case {
        const char* fullName;
        const char* prefix;
        const char* suffix;
        const char* body;
    };
    const Case cases[] = {
        {"苏州美达科技", "苏州", "科技", "美达"},
        {"苏州美达科技", "杭州", "科技", "苏州美达"},  // the prefix box was changed after the run
        {"苏州美达科技", "州", "", "苏美达科技"},
        {"州美州达", "州", "科技", "美达"},
        {"AbcAbc美", "abc", "", "AbcAbc美"},  // case-sensitive
        {"\xB0\xA1\xB0\xA1", "\xA1\xB0", "", "\xB0\xA1\xB0\xA1"},  // only whole characters match
    };
    for (const Case& c : cases) {
        const bool bytes = c.fullName[0] == '\xB0';
        const std::string fullName = bytes ? c.fullName : gbk(c.fullName);
        const std::string prefix = bytes ? c.prefix : gbk(c.prefix);
        const std::string body = bodyFromFullName(fullName, prefix, gbk(c.suffix));
        EXPECT_EQ(bytes ? body : utf8(body), c.body) << c.fullName;
    }
}

TEST(BodyCharacters, WalksWholeCharacters)
{
    EXPECT_EQ(bodyCharacters(gbk("美达易")), std::vector<std::string>({gbk("美"), gbk("达"), gbk("易")}));
    EXPECT_TRUE(bodyCharacters("").empty());
    EXPECT_EQ(bodyCharacters(gbk("a美&")), std::vector<std::string>({"a", gbk("美"), "&"}));
    EXPECT_EQ(bodyCharacters("\xC3"), std::vector<std::string>({"\xC3"}));  // a cut-off lead byte
}

TEST(ExportAllNamesFile, ReplacesTheFileWithTheListNames)
{
    TemporaryHome home;
    const std::string directory = (home.root() / "data" / "Corvane").string() + "/";
    bool written = false;
    const std::string path = exportAllNamesFile(directory, gbk("苏州美达科技\r\n"), &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(path, directory + "本次生成的所有公司名.txt");
    EXPECT_EQ(readWholeFile(path), gbk("苏州美达科技\r\n"));
    exportAllNamesFile(directory, gbk("苏州易通科技\r\n"));
    EXPECT_EQ(readWholeFile(path), gbk("苏州易通科技\r\n"));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // A directory that cannot be written keeps the last export and says so.
    ::chmod(directory.c_str(), 0500);
    if (::access(directory.c_str(), W_OK) != 0) {
        exportAllNamesFile(directory, "lost\r\n", &written);
        EXPECT_FALSE(written);
        EXPECT_EQ(readWholeFile(path), gbk("苏州易通科技\r\n"));
    }
    ::chmod(directory.c_str(), 0700);
}
