/*
 * Tests the exclusion list. It covers parsing the list file's text into distinct entries, matching
 * entries only at GBK character boundaries, and the guarantee that no generation mode shows a row
 * containing an excluded entry. It also checks that row numbering and the collected result text
 * skip excluded candidates. The file tests run in a fresh temporary data folder. They cover
 * creating the file with its explanation, reading odd or oversized files, and reporting folders
 * that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "generation/AutoModes.h"
#include "generation/CombinationMode.h"
#include "generation/ExclusionList.h"
#include "generation/GenerationTestSupport.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Converts each GBK entry to UTF-8 for comparison with literals.
std::vector<std::string> utf8Entries(const std::vector<std::string>& entries)
{
    std::vector<std::string> result;
    for (const std::string& entry : entries) result.push_back(utf8(entry));
    return result;
}

// A fresh data folder under the build's temporary folder, removed afterwards.
class ExclusionDirectory : public ::testing::Test {
protected:
    // The name includes the gtest random seed and the test name, and leftovers are removed first.
    // The data folder itself is made only when writeFile runs.
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("corvane-exclusion-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        directory = (m_root / "data").string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Creates the data folder if needed, then replaces the exclusion file with exactly these
    // bytes.
    void writeFile(const std::string& bytes) const
    {
        std::filesystem::create_directories(directory);
        std::ofstream(exclusionFilePath(directory), std::ios::binary) << bytes;
    }
    std::string fileBytes() const
    {
        std::ifstream file(exclusionFilePath(directory), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root;
    std::string directory;
};

}  // namespace

// Entries are trimmed of spaces, tabs and full-width spaces. Blank lines and lines starting with #
// are skipped. Each entry is kept once. Lines that are not valid text are dropped. UTF-8 input is
// read with or without a byte order mark.
TEST(ExclusionText, ReadsOneEntryPerLineWhateverTheLineEnds)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"LF", gbk("凶\n死亡\n"), {"凶", "死亡"}},
        {"CR LF, no final break", gbk("凶\r\n死亡"), {"凶", "死亡"}},
        {"blank lines and spaces", gbk("\n  凶 \r\n\t\r\n　死亡　\n\n"), {"凶", "死亡"}},
        {"comments", gbk("# 说明\n#凶\n 死\n"), {"死"}},
        {"each entry once", gbk("凶\n凶\r\n凶 \n"), {"凶"}},
        {"junk lines dropped, good ones kept", gbk("凶\n") + "\x80\xFF\x81\n\x01\x02\n" + gbk("死\n") + "\xC3",
         {"凶", "死"}},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" "凶\r\n死亡\r\n", {"凶", "死亡"}},
        {"UTF-8 without a mark", "凶\n死亡\n", {"凶", "死亡"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8Entries(parseExclusionText(c.text)), c.entries);
    }
}

// An entry matches only as whole characters in sequence: 信达 is found in 华信达 but not in 信美达 or 达信.
// An empty matcher, or one holding only an empty entry, excludes nothing.
TEST(ExclusionMatcher, MatchesCharactersAndWordsOnlyAtCharacterBoundaries)
{
    ExclusionMatcher matcher({gbk("凶"), gbk("信达")});
    EXPECT_TRUE(matcher.excludes(gbk("吉凶")));
    EXPECT_TRUE(matcher.excludes(gbk("华信达")));
    EXPECT_TRUE(matcher.excludes(gbk("信达美")));
    EXPECT_FALSE(matcher.excludes(gbk("信美达")));
    EXPECT_FALSE(matcher.excludes(gbk("达信")));
    // 美 is C3 C0: in 美美 the bytes C0 C3 straddle two characters and are no character.
    ExclusionMatcher straddling({"\xC0\xC3"});
    EXPECT_FALSE(straddling.excludes(gbk("美美")));
    EXPECT_FALSE(ExclusionMatcher().excludes(gbk("凶")));
    EXPECT_FALSE(ExclusionMatcher({""}).excludes(gbk("凶")));
    // A body longer than the modes ever make is still searched.
    std::string longBody;
    for (int i = 0; i < 100; ++i) longBody += gbk("美");
    EXPECT_FALSE(matcher.excludes(longBody));
    EXPECT_TRUE(matcher.excludes(longBody + gbk("信达")));
    EXPECT_FALSE(straddling.excludes(longBody));
}

// Every mode and length is run with three seeds. No row may contain an excluded entry, and the row
// numbers in field 0 still run 1, 2, 3, and so on, so skipped candidates use up no number.
TEST(ExclusionRun, NoModeEverShowsABodyWithAnExcludedEntry)
{
    const std::vector<std::string> exclusions = {gbk("华"), gbk("金"), gbk("信达"), gbk("美")};
    ExclusionMatcher matcher(exclusions);
    struct Case {
        GenerationMode mode;
        int nameLength;
    };
    for (Case c : {Case{GenerationMode::AutoOne, 2}, Case{GenerationMode::AutoOne, 3}, Case{GenerationMode::AutoTwo, 2},
                   Case{GenerationMode::AutoTwo, 3}, Case{GenerationMode::AutoTwo, 4},
                   Case{GenerationMode::Combination, 2}, Case{GenerationMode::Combination, 3}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " length " + std::to_string(c.nameLength));
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            RecordingFrontEnd frontEnd;
            SeededRandom random(seed);
            GenerationRequest request = requestFor(c.mode, c.nameLength);
            request.exclusions = exclusions;
            GenerationRun run(request, frontEnd, random);
            if (c.mode == GenerationMode::AutoOne) runAutoOne(run);
            else if (c.mode == GenerationMode::AutoTwo) runAutoTwo(run);
            else runCombination(run, extractComboChars(gbk("美达威金誉嘉信康思晟华宏昌泰亿旭")).characters);
            ASSERT_FALSE(frontEnd.rows.empty());
            for (std::size_t i = 0; i < frontEnd.rows.size(); ++i) {
                EXPECT_FALSE(matcher.excludes(frontEnd.rows[i].body())) << utf8(frontEnd.rows[i].body());
                EXPECT_EQ(frontEnd.rows[i].field(0), std::to_string(i + 1));
            }
        }
    }
}

// From 美达易 at length 2, four of the six selections contain 易, which leaves two rows. The accepted
// count and the result text, one body per CR LF line, both count only those two.
TEST(ExclusionRun, ASkippedCombinationIsNotARow)
{
    RecordingFrontEnd frontEnd;
    SeededRandom random(1);
    GenerationRequest request = requestFor(GenerationMode::Combination, 2);
    request.exclusions = {gbk("易")};
    GenerationRun run(request, frontEnd, random);
    runCombination(run, extractComboChars(gbk("美达易")).characters);
    EXPECT_EQ(frontEnd.bodies(), (std::vector<std::string>{"美达", "达美"}));
    EXPECT_EQ(run.acceptedCount, 2);
    EXPECT_EQ(utf8(run.resultBodies), "美达\r\n达美\r\n");
}

// Ten seeds of the default two-character AutoOne run must repeat at most 1% of their bodies.
TEST(ExclusionRun, TenTwoCharacterRunsRarelyRepeatABody)
{
    // Ten clicks on Generate with the default length: the user should see new names.
    std::set<std::string> distinct;
    std::size_t rows = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        RecordingFrontEnd frontEnd;
        SeededRandom random(seed);
        GenerationRun run(requestFor(GenerationMode::AutoOne, 2), frontEnd, random);
        runAutoOne(run);
        rows += frontEnd.rows.size();
        for (const CandidateName& row : frontEnd.rows) distinct.emplace(row.body());
    }
    EXPECT_GE(static_cast<double>(distinct.size()), 0.99 * static_cast<double>(rows))
        << distinct.size() << " distinct of " << rows;
}

// A missing file means no exclusions. The created file contains the explanation heading and no
// entries. A second ensure keeps the user's edited file.
TEST_F(ExclusionDirectory, TheFileIsCreatedOnceWithItsExplanationAndNoEntries)
{
    EXPECT_TRUE(readExclusionList(directory).empty());  // missing: no exclusions
    ASSERT_TRUE(ensureExclusionFile(directory));
    const std::string created = fileBytes();
    EXPECT_NE(utf8(created).find("排除字词"), std::string::npos);
    EXPECT_TRUE(readExclusionList(directory).empty());

    writeFile(created + gbk("凶\r\n"));
    ASSERT_TRUE(ensureExclusionFile(directory));  // an existing file is kept as the user left it
    EXPECT_EQ(utf8Entries(readExclusionList(directory)), std::vector<std::string>{"凶"});
}

TEST_F(ExclusionDirectory, OddFilesReadWithoutHarm)
{
    // A megabyte of junk bytes, CR LF and LF lines and blank lines around two entries.
    std::string bytes = gbk("凶\r\n\r\n");
    // The junk bytes cycle through 0x80 to 0xFF until the file reaches 1 MiB. A line break follows
    // every 97th byte, alternating between CR LF and LF.
    for (int i = 0; bytes.size() < (1u << 20); ++i) {
        bytes.push_back(static_cast<char>(0x80 + i % 0x80));
        if (i % 97 == 0) bytes += (i % 2 ? "\n" : "\r\n");
    }
    bytes += "\n" + gbk("死亡") + "\n";
    writeFile(bytes);
    std::vector<std::string> entries = utf8Entries(readExclusionList(directory));
    EXPECT_NE(std::find(entries.begin(), entries.end(), "凶"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "死亡"), entries.end());

    // A folder where the file should be: nothing to read, and nothing created over it.
    std::filesystem::remove(exclusionFilePath(directory));
    std::filesystem::create_directories(exclusionFilePath(directory));
    EXPECT_TRUE(readExclusionList(directory).empty());
    EXPECT_TRUE(ensureExclusionFile(directory));
    EXPECT_TRUE(std::filesystem::is_directory(exclusionFilePath(directory)));
}

// A plain file stands where the data folder should be. Ensure returns false instead of throwing,
// and reading gives no entries.
TEST_F(ExclusionDirectory, AnUnwritableFolderIsReportedNotThrown)
{
    std::filesystem::create_directories(m_root);
    std::ofstream(m_root / "data") << "a file where the folder should be";
    EXPECT_FALSE(ensureExclusionFile(directory));
    EXPECT_TRUE(readExclusionList(directory).empty());
}
