#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/IniFile.h"
#include "shell/TemporaryHome.h"

using corvane::deleteIniValue;
using corvane::readIniValue;
using corvane::writeIniValue;
using corvane::testing::readWholeFile;
using corvane::testing::TemporaryHome;
using corvane::testing::writeWholeFile;

namespace {

// Every line end (CR LF, LF or CR) as CR LF, the last line included.
std::string withCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

class IniFileTest : public ::testing::Test {
protected:
    std::string path() const { return (m_home.root() / "settings.ini").string(); }
    std::string read(std::string_view section, std::string_view key) const
    {
        return readIniValue(path(), section, key, "<default>");
    }
    void setContent(const std::string& bytes) const { writeWholeFile(path(), bytes); }
    std::string content() const { return readWholeFile(path()); }

    TemporaryHome m_home;
};

// A file full of oddities, and what reading it must give.
const std::string kOddFile =
    "A0=before any section\r\n"
    "[Corvane]\r\n"
    "  Name  =  \xCB\xD5\xD6\xDD  \r\n"                       // blanks around key and value
    "Url=http://a/b?x=1\r\n"                                 // "=" inside the value
    "Url=second\r\n"                                         // the first line of a key counts
    "no equals sign here\r\n"
    "\x81\x41=upper trail\r\n"                               // trail bytes that look like letters
    "k\xB0=cut character\r\n"                                // a lead byte without its trail byte
    "[ Other Section ]\n"                                    // LF only; blanks inside the brackets
    "Name=other\r"                                           // CR only
    "[\xB0\x5D\xCA\xFD]\r\n"                                 // a "]" byte inside a character
    "x=inside\r\n"
    "[Corvane]\r\n"                                          // a second section of the same name
    "Late=late\r\n"
    "Tab=\tv\t";                                             // no line end at all

TEST_F(IniFileTest, ReadsValuesAsPrivateProfileFunctionsDo)
{
    EXPECT_EQ(read("Corvane", "Name"), "<default>") << "missing file";
    setContent(kOddFile);
    struct Case {
        const char* section;
        std::string key;
        std::string expected;
    };
    const Case cases[] = {
        {"Corvane", "Name", "\xCB\xD5\xD6\xDD"},
        {"CORVANE", "nAmE", "\xCB\xD5\xD6\xDD"},
        {" corvane ", " name ", "\xCB\xD5\xD6\xDD"},
        {"Corvane", "Url", "http://a/b?x=1"},
        {"Corvane", "A0", "<default>"},
        {"Corvane", "no equals sign here", "<default>"},
        {"Corvane", "\x81\x41", "upper trail"},
        {"Corvane", "\x81\x61", "<default>"},
        {"Corvane", "k\xB0", "cut character"},
        {"Corvane", "Late", "late"},
        {"Corvane", "Tab", "v"},
        {"Corvane", "Missing", "<default>"},
        {"other section", "name", "other"},
        {"\xB0\x5D\xCA\xFD", "x", "inside"},
        {"Nowhere", "Name", "<default>"},
        {"Corvane", "", "<default>"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << " / " << c.key;
}

TEST_F(IniFileTest, MalformedFilesKeepTheirReadableKeys)
{
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    const std::string longLine(300'000, '\xB0');
    setContent(junk + "\r\n[Corvane]\r\nA1=\xC3\xF7\r\n" + junk + "\r\n" + longLine + "\r\n[Corvane]\r\nA2=two\r\n\xB0");
    EXPECT_EQ(read("Corvane", "A1"), "\xC3\xF7");
    EXPECT_EQ(read("Corvane", "A2"), "two");

    // A write keeps every other byte of the file, the junk included; only line ends become CR LF.
    std::string expected = withCrLf(content());
    expected.replace(expected.find("A1=\xC3\xF7"), 5, "A1=new");
    ASSERT_TRUE(writeIniValue(path(), "Corvane", "A1", "new"));
    EXPECT_EQ(content(), expected);
    EXPECT_EQ(read("Corvane", "A2"), "two");

    setContent("A1=no section at all\r\n");
    EXPECT_EQ(read("Corvane", "A1"), "<default>");
    setContent(std::string("\0\0\r\n[Corvane]\r\nA1=x\0y\r\n", 23));
    EXPECT_EQ(read("Corvane", "A1"), std::string("x\0y", 3));
}

TEST_F(IniFileTest, WritesReplaceAddOrAppendOneKeyAndKeepOtherLines)
{
    setContent("; kept comment\r\n[Corvane]\r\nA1=one\r\n\r\n[Other]\r\nA1=other\r\n");
    ASSERT_TRUE(writeIniValue(path(), "corvane", "a1", "\xCB\xD5=\xD6\xDD"));
    ASSERT_TRUE(writeIniValue(path(), "Corvane", "A2", "two"));
    ASSERT_TRUE(writeIniValue(path(), "New", "Key", " spaced "));
    EXPECT_EQ(content(),
              "; kept comment\r\n[Corvane]\r\na1=\xCB\xD5=\xD6\xDD\r\nA2=two\r\n\r\n[Other]\r\nA1=other\r\n"
              "\r\n[New]\r\nKey= spaced \r\n");
    EXPECT_EQ(read("New", "key"), "spaced") << "blanks around a value are not kept";

    // A value can never add a line; names that cannot be written are refused.
    ASSERT_TRUE(writeIniValue(path(), "Corvane", "A2", "first\r\n[Corvane]\r\nA1=injected"));
    EXPECT_EQ(read("Corvane", "A2"), "first");
    EXPECT_EQ(read("Corvane", "A1"), "\xCB\xD5=\xD6\xDD");
    EXPECT_FALSE(writeIniValue(path(), "Corvane", "a=b", "x"));
    EXPECT_FALSE(writeIniValue(path(), "Corvane", "", "x"));
    EXPECT_FALSE(writeIniValue(path(), "Cor]vane", "A1", "x"));
    EXPECT_FALSE(writeIniValue(path(), "Corvane", "A\n1", "x"));

    // Into a new file, with CR LF line ends.
    std::string fresh = (m_home.root() / "fresh.ini").string();
    ASSERT_TRUE(writeIniValue(fresh, "Corvane", "A1", ""));
    EXPECT_EQ(readWholeFile(fresh), "[Corvane]\r\nA1=\r\n");
    EXPECT_EQ(readIniValue(fresh, "Corvane", "A1", "x"), "") << "an empty value is a value";
}

TEST_F(IniFileTest, DeleteRemovesEveryLineOfTheKey)
{
    ASSERT_TRUE(deleteIniValue(path(), "Corvane", "A1"));
    EXPECT_FALSE(std::filesystem::exists(path())) << "deleting from a missing file creates none";

    setContent("[Corvane]\r\nA1=1\r\nA2=2\r\n[corvane]\r\na1=3\r\n[Other]\r\nA1=4\r\n");
    ASSERT_TRUE(deleteIniValue(path(), "Corvane", "A1"));
    EXPECT_EQ(content(), "[Corvane]\r\nA2=2\r\n[corvane]\r\n[Other]\r\nA1=4\r\n");
    EXPECT_EQ(read("Corvane", "A1"), "<default>");
}

TEST_F(IniFileTest, MissingSectionsAreAddedWholeAndHeldOnesKept)
{
    ASSERT_TRUE(corvane::addMissingIniSections(path(), "A0=x\r\n[Corvane]\r\nA1=1\r\n"));
    EXPECT_EQ(content(), "[Corvane]\r\nA1=1\r\n") << "a missing file gets every section";

    setContent("[corvane]\r\nA1=held\r\n[Update]\nK=v");  // no line end at the end
    ASSERT_TRUE(corvane::addMissingIniSections(path(), "[Corvane]\r\nA1=1\r\nA2=2\n[ Site ]\r\nLine=http://a/\r\n"
                                                       "[Update]\r\nK=w\r\n"));
    EXPECT_EQ(content(), "[corvane]\r\nA1=held\r\n[Update]\nK=v\r\n[ Site ]\r\nLine=http://a/\r\n");
    EXPECT_EQ(read("Corvane", "A2"), "<default>");
    EXPECT_EQ(read("Site", "Line"), "http://a/");

    const std::string before = content();
    ASSERT_TRUE(corvane::addMissingIniSections(path(), "[Site]\r\nLine=other\r\n"));
    EXPECT_EQ(content(), before) << "nothing to add: the file stays as it is";
}

TEST_F(IniFileTest, WritesReplaceTheFileWholeAndKeepItsMode)
{
    setContent("[Corvane]\r\nA1=1\r\n");
    ::chmod(path().c_str(), 0640);
    struct stat before {};
    ::stat(path().c_str(), &before);
    ASSERT_TRUE(writeIniValue(path(), "Corvane", "A1", "2"));
    struct stat after {};
    ::stat(path().c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file was renamed over the old one";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_home.root()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";

    // Through a symbolic link the link stays and its target changes.
    std::string link = (m_home.root() / "link.ini").string();
    std::filesystem::create_symlink(path(), link);
    ASSERT_TRUE(writeIniValue(link, "Corvane", "A1", "3"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read("Corvane", "A1"), "3");
}

// The keys of one moment go in one replace: the file is the same as after the
// writes one by one, so nothing a reader of the file relies on changes.
TEST_F(IniFileTest, SeveralKeysInOneWriteGiveTheBytesOfOneByOneWrites)
{
    const std::vector<corvane::IniEntry> entries = {
        {"Name", "new"}, {"A1", ""}, {"Fresh", "value"}, {"Name", "again"}, {"Url", "x\r\ninjected=1"}};
    for (const std::string& start : {std::string(), kOddFile, std::string("[Other]\r\nk=v\r\n"),
                                     std::string("\xEF\xBB\xBF[Corvane]\nName=old\n\n[Corvane]\nA1=z")}) {
        setContent(start);
        for (const auto& entry : entries) writeIniValue(path(), "Corvane", entry.key, entry.value);
        const std::string oneByOne = content();
        setContent(start);
        EXPECT_TRUE(corvane::writeIniValues(path(), "Corvane", entries));
        EXPECT_EQ(content(), oneByOne) << start;
    }
    // A key that cannot be written refuses the whole moment: nothing half done.
    setContent("[Corvane]\r\nName=old\r\n");
    EXPECT_FALSE(corvane::writeIniValues(path(), "Corvane", {{"Name", "new"}, {"bad=key", "v"}}));
    EXPECT_EQ(content(), "[Corvane]\r\nName=old\r\n");
}

TEST_F(IniFileTest, FilesThatCannotBeSettingsAreLeftAlone)
{
    // Too big to be a settings file: defaults, and no write.
    const std::string big = "[Corvane]\r\nA1=1\r\n" + std::string(corvane::kIniFileSizeLimit, 'x');
    setContent(big);
    EXPECT_EQ(read("Corvane", "A1"), "<default>");
    EXPECT_FALSE(writeIniValue(path(), "Corvane", "A1", "2"));
    EXPECT_EQ(std::filesystem::file_size(path()), big.size());

    // A directory where the file should be, or a missing directory.
    std::filesystem::remove(path());
    std::filesystem::create_directory(path());
    EXPECT_EQ(read("Corvane", "A1"), "<default>");
    EXPECT_FALSE(writeIniValue(path(), "Corvane", "A1", "2"));
    EXPECT_FALSE(writeIniValue((m_home.root() / "no" / "such.ini").string(), "Corvane", "A1", "2"));
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothingAndReadersNeverSeeHalfAFile)
{
    ASSERT_TRUE(writeIniValue(path(), "Corvane", "Fixed", "always"));
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 25;
    std::atomic<bool> writing{true};
    std::atomic<int> badReads{0};
    std::thread reader([&] {
        while (writing)
            if (read("Corvane", "Fixed") != "always") ++badReads;
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([this, t] {
            for (int k = 0; k < kKeysEach; ++k)
                writeIniValue(path(), "Corvane", "T" + std::to_string(t) + "K" + std::to_string(k), std::to_string(k));
        });
    for (auto& writer : writers) writer.join();
    writing = false;
    reader.join();
    EXPECT_EQ(badReads, 0);
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(read("Corvane", "T" + std::to_string(t) + "K" + std::to_string(k)), std::to_string(k));
}

TEST_F(IniFileTest, WritersInTwoProcessesLoseNothing)
{
    constexpr int kKeys = 20;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* prefix = child == 0 ? "Child" : "Parent";
    for (int k = 0; k < kKeys; ++k) writeIniValue(path(), "Corvane", prefix + std::to_string(k), "v");
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(read("Corvane", "Child" + std::to_string(k)), "v");
        EXPECT_EQ(read("Corvane", "Parent" + std::to_string(k)), "v");
    }
}

}  // namespace
