// The bytes of the settings file after each save of a fixed sequence: the
// moments of the program (closing the main window, the owner inputs, the line
// probe and menu, the article viewer) on a hand-edited file, on no file, and
// after a save that fails where the settings lie. The golden files were written
// by the program when it still read and saved the file key by key; after every
// save the store reads what the file holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/GbkConversion.h"
#include "platform/IniFile.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"

using namespace corvane;
using corvane::testing::readWholeFile;
using corvane::testing::TemporaryHome;
using corvane::testing::writeWholeFile;

namespace {

namespace fs = std::filesystem;

struct Step {
    enum Kind { Write, WriteAll, Delete } kind;
    std::string section;  // GBK
    std::vector<std::pair<std::string, std::string>> entries;  // GBK key, value; one for Write and Delete
};

std::string gbk(const char* utf8) { return utf8ToGbk(utf8); }

std::vector<Step> programMoments()
{
    const std::string corvane = "Corvane", site = gbk("最佳速度的站点");
    return {
        // Closing the main window: the inputs and the window state in one save.
        {Step::WriteAll, corvane,
         {{gbk("名称字数"), "1"}, {gbk("地区名"), gbk(" 苏 =州 ")}, {gbk("类别名"), gbk("软件有限公司")},
          {"A1", gbk("美")}, {"A2", ""}, {"A3", "a\r\nb"}, {"A4", ""}, {"A5", ""}, {gbk("位置A"), "3"},
          {gbk("选项18"), "41"}, {gbk("选项21"), "4"}, {gbk("选项22"), "16"}, {gbk("选项23"), "24"},
          {gbk("老板姓名1"), gbk("张")}, {gbk("老板姓名2"), gbk("三")}, {gbk("选项sx"), "0"}}},
        // The owner inputs, on every change.
        {Step::WriteAll, corvane,
         {{gbk("选项18"), "81"}, {gbk("选项21"), "11"}, {gbk("选项22"), "30"}, {gbk("选项23"), "0"},
          {gbk("老板姓名1"), gbk("欧阳")}, {gbk("老板姓名2"), ""}, {gbk("选项sx"), "1"}}},
        // The line probe: a remembered line that did not answer, then the line chosen.
        {Step::Write, site, {{gbk("站点地址"), ""}}},
        {Step::Write, site, {{gbk("站点地址"), "http://127.0.0.1:8416/"}}},
        // The line menu: "自动选择", then a line.
        {Step::Delete, site, {{gbk("站点地址"), ""}}},
        {Step::Write, site, {{gbk("站点地址"), "http://line2.example/"}}},
        // The article viewer's row.
        {Step::Write, corvane, {{gbk("取名知识"), "120"}}},
        {Step::Write, corvane, {{gbk("取名知识"), "7"}}},
        {Step::Delete, corvane, {{"A5", ""}}},
        {Step::Delete, corvane, {{gbk("没有的键"), ""}}},
    };
}

bool apply(SettingsStore& settings, const Step& step)
{
    switch (step.kind) {
    case Step::Write: return settings.write(step.section, step.entries[0].first, step.entries[0].second);
    case Step::WriteAll: {
        std::vector<IniEntry> entries;
        for (const auto& [key, value] : step.entries) entries.push_back({key, value});
        return settings.write(step.section, entries);
    }
    case Step::Delete: return settings.remove(step.section, step.entries[0].first);
    }
    return false;
}

// Every file the sequence leaves, one block per save.
std::string runMoments(SettingsStore& settings, const fs::path& file)
{
    std::string record;
    int number = 0;
    for (const Step& step : programMoments()) {
        EXPECT_TRUE(apply(settings, step));
        const std::string saved = readWholeFile(file);
        record += "== save " + std::to_string(++number) + " ==\n" + saved + "\n";
        for (const auto& [key, value] : step.entries)
            EXPECT_EQ(settings.value(step.section, key, "<absent>"),
                      readIniTextValue(saved, step.section, key, "<absent>"))
                << "save " << number;
    }
    return record;
}

fs::path goldenPath(const char* name) { return fs::path(CORVANE_SOURCE_DIR) / "tests" / "shell" / "golden" / name; }

void compareWithGolden(const char* name, const std::string& record)
{
    if (std::getenv("CORVANE_WRITE_GOLDEN")) writeWholeFile(goldenPath(name), record);
    EXPECT_EQ(record, readWholeFile(goldenPath(name))) << name;
}

const char* const kHandEdited =
    "\xEF\xBB\xBF; kept by hand\n[corvane]\n \xB5\xD8\xC7\xF8\xC3\xFB = \xBA\xBC\xD6\xDD \nA1=x\na1=dup\n\n[\xC6\xE4\xCB\xFB]\n"
    "k=v\n[Corvane]\nA2=second section\n[\xD7\xEE\xBC\xD1\xCB\xD9\xB6\xC8\xB5\xC4\xD5\xBE\xB5\xE3]\r\n"
    "\xCF\xDF\xC2\xB7\xB6\xFE=http://x/";  // no line end at the end

}  // namespace

TEST(SettingsGolden, AHandEditedFileChangesAsBefore)
{
    TemporaryHome home;
    const fs::path file = home.dataDirectory() / "Tavemosoft.p";
    writeWholeFile(file, kHandEdited);
    compareWithGolden("hand-edited.txt", runMoments(home.reopenSettings(), file));
}

TEST(SettingsGolden, AMissingFileIsMadeAsBefore)
{
    TemporaryHome home;
    compareWithGolden("missing.txt", runMoments(home.settings(), home.dataDirectory() / "Tavemosoft.p"));
}

TEST(SettingsGolden, ASaveThatFailsCarriesTheFileOverAsBefore)
{
    TemporaryHome home;
    const fs::path primary = home.dataDirectory() / "Tavemosoft.p";
    const fs::path fallback = home.root() / "config" / "Kelvimar.txt";
    writeWholeFile(primary, kHandEdited);
    writeWholeFile(fallback, gbk("[软件升级]\r\n窗口标题=Corvane\r\n[Corvane]\r\nA4=held\r\n"));
    SettingsStore& settings = home.reopenSettings();
    // The file turns into something no save can replace, after it was read.
    fs::rename(primary, home.root() / "moved-away");
    fs::create_directory(primary);
    compareWithGolden("fallback.txt", runMoments(settings, fallback));
    EXPECT_EQ(settings.filePath(), fallback.string());
}
