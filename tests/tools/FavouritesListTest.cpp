// The favourites file: its name, adding, deleting, clearing and exporting, and
// files that are odd, too large or unreadable.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"
#include "tools/FavouritesList.h"
#include "tools/ToolTexts.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::writeWholeFile;

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

// A data directory (not yet created) inside a fresh temporary folder.
class Favourites : public ::testing::Test {
protected:
    std::string directory() const { return (m_home.root() / "data" / "Corvane").string() + "/"; }
    FavouritesList list(std::string_view prefix = "苏州") const
    {
        return FavouritesList(directory(), gbk("软件有限公司"), gbk(prefix));
    }
    std::string file(const FavouritesList& favourites) const { return readWholeFile(favourites.path()); }
    // Every file below the temporary folder, relative to it.
    std::vector<std::string> filesBelowRoot() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_home.root()))
            if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), m_home.root()).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    testing::TemporaryHome m_home;
};

TEST_F(Favourites, FileNameKeepsChineseNamesAndNeverLeavesTheDirectory)
{
    struct Case {
        std::string suffix, prefix, fileName;
    };
    const std::vector<std::string> before = filesBelowRoot();
    const Case cases[] = {
        {gbk("软件有限公司"), gbk("苏州"), gbk("软件有限公司_苏州__Name.txt")},
        {gbk("软件有限公司"), "../x", gbk("软件有限公司_") + "___x__Name.txt"},
        {gbk("软件有限公司"), "a/b", gbk("软件有限公司_") + "a_b__Name.txt"},
        {gbk("软件") + std::string("\0", 1) + gbk("有限"), gbk("苏州"), gbk("软件_有限_苏州__Name.txt")},
        {"..\\..\\etc", "x\r\ny", "___.._etc_x__y__Name.txt"},
        {".hidden", "a.b", "_hidden_a.b__Name.txt"},
        {"", "", "___Name.txt"},
        // 0x5C as a trail byte belongs to its character; a stray lead byte cannot hide a "/".
        {"\x81\x5C", "\xFF/", "\x81\x5C_\xFF___Name.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(favouritesFileName(c.suffix, c.prefix), c.fileName) << gbkToUtf8(c.fileName);
        FavouritesList favourites(directory(), c.suffix, c.prefix);
        ASSERT_EQ(favourites.add(gbk("美达")), AddOutcome::Added) << gbkToUtf8(c.fileName);
        EXPECT_EQ(fs::path(favourites.path()).parent_path(), fs::path(directory()).parent_path());
        EXPECT_EQ(file(favourites), gbk("美达\r\n"));
    }
    for (const std::string& path : filesBelowRoot()) {  // nothing written elsewhere
        if (std::find(before.begin(), before.end(), path) == before.end()) {
            EXPECT_EQ(path.rfind("data/Corvane/", 0), 0u) << path;
        }
    }
}

TEST_F(Favourites, LongNamesAreShortenedToAFileTheFileSystemTakes)
{
    std::string fifty, fiftyOther;
    for (int i = 0; i < 50; ++i) fifty += "软件开发";  // 200 characters: cut to 50 below
    fifty = gbk(fifty).substr(0, 100);
    fiftyOther = fifty.substr(0, 98) + gbk("州");
    struct Case {
        std::string suffix, prefix;
    } cases[] = {{fifty, fifty}, {fifty, fiftyOther}, {fifty + fifty + fifty, gbk("苏州")}, {"", fifty + fifty}};
    std::vector<std::string> names;
    for (const Case& c : cases) {
        const std::string name = favouritesFileName(c.suffix, c.prefix);
        SCOPED_TRACE(gbkToUtf8(name));
        EXPECT_LE(gbkToUtf8(name).size(), 223u);  // room for the lock and a save's new file
        EXPECT_TRUE(name.ends_with("__Name.txt"));
        EXPECT_EQ(favouritesFileName(c.suffix, c.prefix), name);  // the same every time
        EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << "each long name has its own file";
        names.push_back(name);

        FavouritesList favourites(directory(), c.suffix, c.prefix);
        ASSERT_EQ(favourites.add(gbk("美达")), AddOutcome::Added);
        EXPECT_EQ(favourites.add(gbk("美达")), AddOutcome::AlreadyContained);
        EXPECT_EQ(FavouritesList(directory(), c.suffix, c.prefix).read().names, std::vector<std::string>{gbk("美达")});
    }
    EXPECT_TRUE(gbkToUtf8(names[0]).starts_with(gbkToUtf8(fifty.substr(0, 60))));  // still readable

    // A list kept under a whole name the file system took (here 248 bytes)
    // before it was shortened is found under the short name.
    const std::string prefix = gbk("杭州") + fifty + fifty.substr(0, 42);  // 73 characters
    const std::string whole = gbk("软件有限公司_") + prefix + "__Name.txt";
    ASSERT_GT(gbkToUtf8(whole).size(), 223u);
    ASSERT_LE(gbkToUtf8(whole).size(), 255u);
    fs::create_directories(directory());
    writeWholeFile(directory() + gbkToUtf8(whole), gbk("华信\r\n"));
    const FavouritesList earlier(directory(), gbk("软件有限公司"), prefix);
    EXPECT_NE(earlier.fileName(), whole);
    EXPECT_EQ(earlier.read().names, std::vector<std::string>{gbk("华信")});
    EXPECT_EQ(earlier.add(gbk("美达")), AddOutcome::Added);
    EXPECT_EQ(file(earlier), gbk("华信\r\n美达\r\n"));
    EXPECT_FALSE(fs::exists(directory() + gbkToUtf8(whole)));
}

TEST_F(Favourites, AddAppendsUnlessTheTextAlreadyHoldsTheBody)
{
    const FavouritesList favourites = list();
    EXPECT_TRUE(favourites.read().names.empty());  // a missing file is an empty list
    EXPECT_EQ(favourites.add(gbk("美达威")), AddOutcome::Added);
    EXPECT_EQ(favourites.add(gbk("华信")), AddOutcome::Added);
    EXPECT_EQ(file(favourites), gbk("美达威\r\n华信\r\n"));

    // Already there, also inside a longer favourite: the file stays as it was.
    for (std::string_view body : {"美达威", "美达", "达威", "信"}) {
        EXPECT_EQ(favourites.add(gbk(body)), AddOutcome::AlreadyContained) << body;
    }
    // Character-aligned: 达威 is C3C0 B4EF CDFE, and the bytes C0B4 (览) in its middle do not count.
    EXPECT_EQ(favourites.add("\xC0\xB4"), AddOutcome::Added);
    EXPECT_EQ(file(favourites), gbk("美达威\r\n华信\r\n") + "\xC0\xB4\r\n");

    for (std::string_view refused : {std::string_view(""), std::string_view("a\r\nb"), std::string_view("a\0b", 3)})
        EXPECT_EQ(favourites.add(refused), AddOutcome::Refused);

    EXPECT_EQ(gbkToUtf8(favouriteAddedNotice(gbk("美达"))), "提示：美达 成功加入到自选列表");
    EXPECT_EQ(gbkToUtf8(favouriteContainedNotice(gbk("美达"))), "提示：美达 已存在于自选列表中！");
}

TEST_F(Favourites, RemoveDeletesEqualLinesOnlyAndClearEmptiesTheFile)
{
    const FavouritesList favourites = list();
    fs::create_directories(directory());
    writeWholeFile(favourites.path(), gbk("美达\r\n美达威\r\n华美达\r\n美达\r\n信达\n美达\n\xFF\x01junk\r\n美达"));
    EXPECT_TRUE(favourites.remove(gbk("美达")));
    // Other lines keep their bytes and their line ends.
    EXPECT_EQ(file(favourites), gbk("美达威\r\n华美达\r\n信达\n\xFF\x01junk\r\n"));
    EXPECT_EQ(favourites.read().names.size(), 4u);

    EXPECT_TRUE(favourites.remove(gbk("不在")));
    EXPECT_EQ(file(favourites), gbk("美达威\r\n华美达\r\n信达\n\xFF\x01junk\r\n"));

    EXPECT_TRUE(favourites.clear());
    EXPECT_TRUE(fs::exists(favourites.path()));
    EXPECT_EQ(file(favourites), "");
    EXPECT_EQ(gbkToUtf8(favouritesCaption(0)), "自选列表 (个数 0)");
}

TEST_F(Favourites, OddFilesAreReadAsTheyStandAndAddedTo)
{
    const FavouritesList favourites = list();
    fs::create_directories(directory());
    // LF-only lines, a last line without its end, junk bytes and empty lines.
    const std::string odd = gbk("美达\n华信\n\n") + "\x80\xFF\x7F\r\n" + gbk("信达");
    writeWholeFile(favourites.path(), odd);
    FavouritesContents contents = favourites.read();
    EXPECT_EQ(contents.state, FavouritesState::Ready);
    EXPECT_EQ(contents.names, (std::vector<std::string>{gbk("美达"), gbk("华信"), "\x80\xFF\x7F", gbk("信达")}));
    EXPECT_EQ(favourites.add(gbk("嘉誉")), AddOutcome::Added);
    EXPECT_EQ(file(favourites), odd + "\r\n" + gbk("嘉誉\r\n"));
}

TEST_F(Favourites, ALargeOrUnreadableFileIsNeverRewrittenByAddOrRemove)
{
    fs::create_directories(directory());
    const FavouritesList large = list("大");
    std::string fiveMegabytes;
    while (fiveMegabytes.size() < 5 * 1024 * 1024) fiveMegabytes += gbk("美达威华\r\n");
    writeWholeFile(large.path(), fiveMegabytes);

    const FavouritesList directoryInTheWay = list("目录");
    fs::create_directories(directoryInTheWay.path());

    for (const FavouritesList* favourites : {&large, &directoryInTheWay}) {
        FavouritesContents contents = favourites->read();
        EXPECT_NE(contents.state, FavouritesState::Ready);
        EXPECT_TRUE(contents.names.empty());
        EXPECT_NE(favouritesProblemMessage(contents.state, favourites->fileName()), "");
        EXPECT_EQ(favourites->add(gbk("新名")), AddOutcome::NotWritten);
        EXPECT_FALSE(favourites->remove(gbk("美达威华")));
        EXPECT_FALSE(favourites->exportList(false).written);
    }
    EXPECT_EQ(large.read().state, FavouritesState::TooLarge);
    EXPECT_EQ(file(large), fiveMegabytes);
    EXPECT_TRUE(fs::is_directory(directoryInTheWay.path()));
    EXPECT_FALSE(fs::exists(directory() + gbkToUtf8(tools::kExportFileName)));

    if (::geteuid() != 0) {  // root reads anything
        const FavouritesList locked = list("锁");
        writeWholeFile(locked.path(), gbk("美达\r\n"));
        fs::permissions(locked.path(), fs::perms::none);
        EXPECT_EQ(locked.read().state, FavouritesState::Unreadable);
        EXPECT_EQ(locked.add(gbk("新名")), AddOutcome::NotWritten);
        fs::permissions(locked.path(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(file(locked), gbk("美达\r\n"));
    }
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(directory()))
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
}

TEST_F(Favourites, AFailedWriteLeavesTheListAsItWas)
{
    // The data directory's place is taken by a file: nothing can be written.
    fs::create_directories(m_home.root() / "data");
    writeWholeFile(m_home.root() / "data" / "Corvane", "not a directory");
    const FavouritesList favourites = list();
    EXPECT_EQ(favourites.add(gbk("美达")), AddOutcome::NotWritten);
    EXPECT_FALSE(favourites.clear());
    EXPECT_FALSE(favourites.exportList(true).written);
    EXPECT_EQ(readWholeFile(m_home.root() / "data" / "Corvane"), "not a directory");
}

TEST_F(Favourites, ANewPrefixHasItsOwnList)
{
    EXPECT_EQ(list("苏州").add(gbk("美达")), AddOutcome::Added);
    EXPECT_EQ(list("杭州").read().names.size(), 0u);
    EXPECT_EQ(list("杭州").add(gbk("美达")), AddOutcome::Added);
    EXPECT_EQ(list("苏州").read().names, std::vector<std::string>{gbk("美达")});
    EXPECT_TRUE(fs::exists(directory() + "软件有限公司_杭州__Name.txt"));
}

// Lines of an export, without their CR LF.
std::vector<std::string> exportLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

// The column of a line that starts at `at` and runs to the next column's start.
std::string column(const std::string& line, std::size_t at, std::size_t width)
{
    return gbkToUtf8(line.substr(at, width));
}

TEST_F(Favourites, ExportColumnsAre26WideForFourCharacterListsElse20)
{
    const FavouritesList favourites = list();
    for (std::string_view body : {"美达威华", "嘉誉"}) favourites.add(gbk(body));
    ExportResult plain = favourites.exportList(false);
    ASSERT_TRUE(plain.written);
    EXPECT_EQ(plain.path, directory() + "导出列表.txt");
    EXPECT_EQ(readWholeFile(plain.path), gbk("美达威华\r\n嘉誉\r\n"));

    ASSERT_TRUE(favourites.exportList(true).written);
    auto four = exportLines(readWholeFile(plain.path));
    ASSERT_EQ(four.size(), 2u);
    const std::string simplified = "美(" + std::to_string(simplifiedStrokes(gbk("美"))) + ")";
    const std::string kangxi = "美(" + std::to_string(kangxiStrokes(gbk("美"))) + ")";
    EXPECT_EQ(column(four[0], 0, 10), "美达威华  ");
    EXPECT_EQ(column(four[0], 10, 30), "美(mei)达(da)威(wei)华(hua)   ");
    EXPECT_EQ(column(four[0], 40, 26).rfind(simplified, 0), 0u);
    EXPECT_EQ(four[0].substr(40 + 26 - 1, 1), " ");
    EXPECT_EQ(column(four[0], 66, 26).rfind(kangxi, 0), 0u);
    EXPECT_EQ(column(four[0], 92, 26).rfind("美(", 0), 0u);  // traditional form of 美 is 美
    EXPECT_EQ(four[0].size(), 10u + 30 + 26 * 3);
    EXPECT_EQ(column(four[1], 0, 10), "嘉誉      ");
    EXPECT_EQ(column(four[1], 10, 30), "嘉(jia)誉(yu)                 ");
    EXPECT_EQ(four[1].size(), 10u + 30 + 26 * 3);

    // A two-character list: 20 (pinyin 24). A longer column is written whole.
    const FavouritesList two = list("杭州");
    for (std::string_view body : {"嘉誉", "庄霜爽双"}) two.add(gbk(body));
    ASSERT_TRUE(two.exportList(true).written);
    auto lines = exportLines(readWholeFile(plain.path));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 10u + 24 + 20 * 3);
    EXPECT_EQ(column(lines[0], 10, 24), "嘉(jia)誉(yu)           ");
    const std::string longPinyin = "庄(zhuang)霜(shuang)爽(shuang)双(shuang)";
    EXPECT_EQ(column(lines[1], 10, gbk(longPinyin).size()), longPinyin);
    EXPECT_EQ(column(lines[1], 10 + gbk(longPinyin).size(), 2), "庄");

    // A name that stands word for word in a classical line gets that line as a last column.
    const FavouritesList classic = list("南京");
    for (std::string_view body : {"淑女", "嘉誉"}) classic.add(gbk(body));
    ASSERT_TRUE(classic.exportList(true).written);
    auto withSource = exportLines(readWholeFile(plain.path));
    ASSERT_EQ(withSource.size(), 2u);
    EXPECT_EQ(withSource[0].substr(10 + 24 + 20 * 3), gbk("「窈窕〔淑女〕，君子好逑」《诗经·周南·关雎》，相连取字"));
    EXPECT_EQ(withSource[1].size(), 10u + 24 + 20 * 3);

    // An empty list exports an empty file.
    ASSERT_TRUE(list("空").exportList(true).written);
    EXPECT_TRUE(fs::exists(plain.path));
    EXPECT_EQ(readWholeFile(plain.path), "");
}

}  // namespace
}  // namespace corvane
