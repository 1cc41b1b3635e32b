/*
 * Tests the combination mode. It covers extracting the distinct Chinese characters from pasted GBK
 * text, listing every ordered selection of different characters as rows, and the progress text and
 * captions shown against all selections. It also covers the archive file that keeps the confirmed
 * characters and supplies the starting text. The archive tests run in a fresh temporary folder per
 * test. Combination runs use a seeded random source and a recording front end, whose bodies come
 * back as UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "generation/CombinationMode.h"
#include "generation/GenerationTestSupport.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Joins the characters after converting each one to UTF-8, for comparison with literals.
std::string joined(const std::vector<std::string>& characters)
{
    std::string text;
    for (const auto& character : characters) text += utf8(character);
    return text;
}

// Extracts from the GBK form of a UTF-8 literal and keeps only the distinct characters.
std::vector<std::string> characters(std::string_view utf8Text) { return extractComboChars(gbk(utf8Text)).characters; }

// A fresh directory under the build's temporary folder, removed afterwards.
class ArchiveDirectory : public ::testing::Test {
protected:
    // The folder name includes the gtest random seed and the test name, and anything left from an
    // earlier run is removed first. The data subfolder ends in a slash and is not created here;
    // the archive writes in the tests succeed without it being made first.
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("corvane-combination-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        directory = (m_root / "data").string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Reads the archive as raw bytes. A missing file gives an empty string.
    std::string archiveBytes() const
    {
        std::ifstream file(combinationArchivePath(directory), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root;
    std::string directory;
};

// Each call adds to the front end it is given and returns all of that front end's bodies so far,
// not only the new ones.
std::vector<std::string> combine(std::string_view utf8Text, int nameLength, RecordingFrontEnd& frontEnd)
{
    SeededRandom random(1);
    GenerationRun run(requestFor(GenerationMode::Combination, nameLength), frontEnd, random);
    EXPECT_EQ(runCombination(run, characters(utf8Text)), RunOutcome::Finished);
    return frontEnd.bodies();
}

}  // namespace

// characters holds each distinct Chinese character in first-seen order. cleanedText keeps repeats
// and a few marks: ～ becomes ~, and the left quotation mark stays and counts as a character.
TEST(ExtractComboChars, KeepsTheDistinctChineseCharactersInOrder)
{
    struct Case {
        const char* name;
        std::string input;
        std::string characters;
        std::string cleaned;
    };
    const std::vector<Case> cases = {
        {"marks, spaces and a repeat", "美, 达；易。美", "美达易", "美达易美"},
        {"latin letters in both cases", "ab美C", "美", "美"},
        {"left quotation mark is kept and combined", "‘美’", "‘美", "‘美"},
        {"full-width letters and digits become half-width and go", "Ａ美１ｂ达", "美达", "美达"},
        {"line breaks and ideographic spaces", "美\r\n达\u3000易", "美达易", "美达易"},
        {"a mark between CR and LF leaves no break", "美\r#\n达\r，\n易", "美达易", "美达易"},
        {"doubled line-break bytes leave no break", "美\r\r\n\n达", "美达", "美达"},
        {"only doubled line-break bytes", "\r\r\n\n", "", ""},
        {"lone CR, lone LF, tabs and other controls", "美\r达\n易\t\x01\x7f信", "美达易信", "美达易信"},
        {"stars and tildes", "☆美★～达", "美达", "美~达"},
        {"brackets and symbols", "【美】（达）《易》#@$&*×÷§＝", "美达易", "美达易"},
        {"an underscore, a yen sign and a middle dot", "美_￥·达", "美达", "美达"},
        {"GBK characters with a low trail byte are skipped", "美\xE4\xB8\x82达", "美达", "美\xE4\xB8\x82达"},
        {"nothing left", "abc 123", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboExtraction extraction = extractComboChars(gbk(c.input));
        EXPECT_EQ(joined(extraction.characters), c.characters);
        EXPECT_EQ(utf8(extraction.cleanedText), c.cleaned);
        // Cleaning is stable: the cleaned text cleans to itself.
        EXPECT_EQ(extractComboChars(extraction.cleanedText).cleanedText, extraction.cleanedText);
    }
}

// 30000 random bytes and a final lone byte must not break extraction. Every character found is two
// bytes with a trail byte of at least 0x81.
TEST(ExtractComboChars, SurvivesAHugePasteOfOddBytes)
{
    std::mt19937 engine(3);
    std::string paste;
    for (int i = 0; i < 30000; ++i) paste += static_cast<char>(engine() & 0xFF);
    paste += "\xC3";  // a lone lead byte at the very end
    ComboExtraction extraction = extractComboChars(paste);
    EXPECT_GT(extraction.characters.size(), 50u);
    for (const auto& character : extraction.characters) {
        ASSERT_EQ(character.size(), 2u);
        EXPECT_GE(static_cast<unsigned char>(character[1]), 0x81);
    }
}

// The selections come out in order of source position. For three characters, length 2 gives 3 × 2
// rows and length 3 gives 3 × 2 × 1 rows.
TEST(Combination, ListsEveryOrderedSelectionOfDifferentCharacters)
{
    RecordingFrontEnd two, three;
    EXPECT_EQ(combine("美达易", 2, two), (std::vector<std::string>{"美达", "美易", "达美", "达易", "易美", "易达"}));
    EXPECT_EQ(combine("美达易", 3, three),
              (std::vector<std::string>{"美达易", "美易达", "达美易", "达易美", "易美达", "易达美"}));
    RecordingFrontEnd pair, single, none, four;
    EXPECT_EQ(combine("美达", 2, pair).size(), 2u);
    // Two characters cannot fill three places. The shared front end therefore still holds only the
    // two earlier rows.
    EXPECT_TRUE(combine("美达", 3, pair).size() == 2u);  // the same front end: no row added
    EXPECT_TRUE(combine("美", 2, single).empty());
    EXPECT_TRUE(combine("", 3, none).empty());
    EXPECT_EQ(none.events.back(), "ended");
    // Length 4 from three characters yields nothing.
    EXPECT_TRUE(combine("美达易", 4, four).empty());
}

// The total counts selections with repeats: 10² = 100 for length 2 and 10³ = 1000 for length 3.
// Only the different ones are rows: 10 × 9 = 90 and 10 × 9 × 8 = 720.
TEST(Combination, ProgressCountsAcceptedNamesAgainstAllOrderedSelections)
{
    RecordingFrontEnd frontEnd;
    auto bodies = combine("一二三四五六七八九十", 2, frontEnd);
    ASSERT_EQ(bodies.size(), 90u);
    // Refreshed before candidates 1, 11, ..., 81; the hint replaces the last status.
    ASSERT_EQ(frontEnd.statuses.size(), 10u);
    EXPECT_EQ(frontEnd.statuses.front(), "进度：0/100");
    EXPECT_EQ(frontEnd.statuses[8], "进度：80/100");
    EXPECT_EQ(frontEnd.statuses.back(), "提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。");
    EXPECT_EQ(frontEnd.captions[8], "%80");
    EXPECT_EQ(frontEnd.captions.back(), "生成");
    EXPECT_EQ(frontEnd.positions.back(), 80);

    RecordingFrontEnd larger;
    ASSERT_EQ(combine("一二三四五六七八九十", 3, larger).size(), 720u);
    // Status 71 counts 710 of 1000, and its caption shows the matching percentage, 71.
    EXPECT_EQ(larger.statuses[71], "进度：710/1000");
    EXPECT_EQ(larger.captions[71], "%71");
}

// 50 characters at length 3 give 50 × 49 × 48 = 117600 rows. The last row takes characters 49, 48
// and 47 in that order. The front end counts rows and keeps only the last body, and ask answers
// false.
TEST(Combination, FiftyCharactersGiveTheWholeRun)
{
    const std::string fifty = gbk(
        "美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀");
    std::vector<std::string> chars = extractComboChars(fifty).characters;
    ASSERT_EQ(chars.size(), 50u);
    struct CountingFrontEnd : RunFrontEnd {
        long rows = 0;
        std::string lastBody;
        bool ask(const std::string&) override { return false; }
        void rowAdded(CandidateName&& row) override
        {
            ++rows;
            lastBody = std::string(row.body());
        }
    } frontEnd;
    SeededRandom random(1);
    GenerationRun run(requestFor(GenerationMode::Combination, 3), frontEnd, random);
    runCombination(run, chars);
    EXPECT_EQ(frontEnd.rows, 117600);
    EXPECT_EQ(frontEnd.lastBody, chars[49] + chars[48] + chars[47]);
}

TEST_F(ArchiveDirectory, OkWritesTheArchiveAndRefusesMoreThanFiftyCharacters)
{
    // With no archive yet, the starting text is the built-in sixteen characters.
    EXPECT_EQ(utf8(initialCombinationText(directory)), "美达威金誉嘉信康思晟华宏昌泰亿旭");

    // A confirmed text is saved as its distinct characters, with marks and repeats dropped.
    CombinationConfirmation ok = confirmCombination(gbk("美, 达；易。美"), directory);
    EXPECT_TRUE(ok.refusal.empty());
    EXPECT_EQ(utf8(archiveBytes()), "美达易");
    EXPECT_EQ(utf8(initialCombinationText(directory)), "美达易");

    std::string many = gbk(
        "美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀灿");
    // 51 characters are refused with the count in the message, yet they are still written to the
    // archive.
    CombinationConfirmation refused = confirmCombination(many, directory);
    EXPECT_EQ(utf8(refused.refusal), "为保证正常运行,请不要输入超过50个汉字.当前字数:51");
    EXPECT_EQ(archiveBytes(), many) << "the archive holds all 51 characters";

    // Text with no Chinese characters writes an empty archive.
    confirmCombination(gbk("abc"), directory);
    EXPECT_EQ(archiveBytes(), "");

    // The check alone (the command line's) leaves the archive as it is.
    CombinationConfirmation checked = checkCombination(many);
    EXPECT_EQ(checked.refusal, refused.refusal);
    EXPECT_EQ(checked.extraction.characters.size(), 51u);
    EXPECT_EQ(archiveBytes(), "");
    EXPECT_EQ(utf8(initialCombinationText(directory)), "美达威金誉嘉信康思晟华宏昌泰亿旭");
}

// The write itself is the shared replace of platform/FileAccess (old or new file, never half).
TEST_F(ArchiveDirectory, AnUnwritableArchiveIsReportedAndAnUnreadableOneReadsEmpty)
{
    // A folder at the archive path makes the write fail and the read come back empty. The starting
    // text then falls back to the built-in characters.
    ASSERT_TRUE(writeCombinationArchive(directory, {gbk("美"), gbk("达")}));
    EXPECT_EQ(utf8(archiveBytes()), "美达");
    std::filesystem::remove_all(combinationArchivePath(directory));
    std::filesystem::create_directories(combinationArchivePath(directory) + "/inside");  // no file can replace it
    EXPECT_FALSE(writeCombinationArchive(directory, {gbk("易")}));
    EXPECT_EQ(readCombinationArchive(directory), "");  // a directory cannot be read as text
    EXPECT_EQ(utf8(initialCombinationText(directory)), "美达威金誉嘉信康思晟华宏昌泰亿旭");
}
