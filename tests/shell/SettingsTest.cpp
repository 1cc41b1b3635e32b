#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/GbkConversion.h"
#include "shell/OwnerInputs.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"

using namespace corvane;
using corvane::testing::readWholeFile;
using corvane::testing::TemporaryHome;
using corvane::testing::writeWholeFile;

namespace {

namespace fs = std::filesystem;

const std::string kNoticeName = "\xE7\x94\xA8\xE6\x88\xB7\xE6\xB3\xA8\xE6\x84\x8F.txt";  // 用户注意.txt on disk (UTF-8)

std::string withSlash(const fs::path& path) { return path.string() + "/"; }

TEST(Settings, FirstChoiceHoldsNoticeDataAndSettingsFile)
{
    TemporaryHome home;
    EXPECT_EQ(home.settings().dataDirectory(), withSlash(home.dataDirectory()));
    EXPECT_EQ(home.settings().programDataDirectory(), withSlash(home.dataDirectory() / "Corvane"));
    EXPECT_EQ(home.settings().filePath(), (home.dataDirectory() / "Tavemosoft.p").string());
    EXPECT_EQ(readWholeFile(home.dataDirectory() / kNoticeName),
              "\xB1\xBE\xC4\xBF\xC2\xBC\xCE\xAA\xCA\xFD\xBE\xDD\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC,\xD3\xC3\xBB\xA7\xC7\xEB"
              "\xCE\xF0\xCA\xD6\xB6\xAF\xD0\xDE\xB8\xC4\xBB\xF2\xC9\xBE\xB3\xFD\xB1\xBE\xC4\xBF\xC2\xBC\xCF\xC2\xC8\xCE"
              "\xBA\xCE\xCE\xC4\xBC\xFE,\xD2\xD4\xC3\xE2\xCF\xE0\xD3\xA6\xB5\xC4\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB3\xF6"
              "\xB4\xED\r\n");

    // The notice file is written once per start, not on every lookup; a start rewrites it whole.
    const std::string byHand = "changed by hand, and longer than the notice itself" + std::string(200, 'x');
    writeWholeFile(home.dataDirectory() / kNoticeName, byHand);
    home.settings().dataDirectory();
    home.settings().programDataDirectory();
    EXPECT_EQ(readWholeFile(home.dataDirectory() / kNoticeName), byHand);
    home.reopenSettings().filePath();
    EXPECT_EQ(readWholeFile(home.dataDirectory() / kNoticeName).size(), NoticeText.size());

    // Without XDG_DATA_HOME (or with a relative one) the home directory decides, at the next start.
    home.setVariable("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(home.settings().dataDirectory(), withSlash(home.dataDirectory())) << "the places stay where start-up found them";
    home.reopenSettings().filePath();
    EXPECT_EQ(home.settings().dataDirectory(), withSlash(home.root() / "home" / ".local" / "share" / "Tavemo"));
    home.unsetVariable("XDG_DATA_HOME");
    EXPECT_EQ(home.reopenSettings().filePath(), (home.root() / "home" / ".local" / "share" / "Tavemo" / "Tavemosoft.p").string());
    EXPECT_EQ(home.settings().dataDirectory(), withSlash(home.root() / "home" / ".local" / "share" / "Tavemo"));
}

TEST(Settings, UnwritableFirstChoiceFallsBackToPrivateTemporaryAndConfigFiles)
{
    TemporaryHome home;
    // A file where the directory should be stops even root.
    fs::remove_all(home.dataDirectory());
    writeWholeFile(home.dataDirectory(), "not a directory");
    const fs::path fallback = home.root() / "tmp" / ("Tavemo-" + std::to_string(::getuid())) / "3d";
    EXPECT_EQ(home.reopenSettings().filePath(), (home.root() / "config" / "Kelvimar.txt").string());
    EXPECT_EQ(home.settings().takeNotice(), "") << "no settings file was lost: nothing to say";
    EXPECT_EQ(home.settings().dataDirectory(), withSlash(fallback));
    EXPECT_TRUE(fs::is_directory(fallback));
    EXPECT_FALSE(fs::exists(fallback / kNoticeName));
    EXPECT_EQ(fs::status(fallback.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(home.settings().programDataDirectory(), withSlash(fallback / "Corvane"));

    EXPECT_EQ(home.reopenSettings().filePath(), (home.root() / "config" / "Kelvimar.txt").string());
    home.settings().write(SettingsSection, settingKeys::RegionName, "\xCB\xD5\xD6\xDD");
    EXPECT_EQ(readWholeFile(home.root() / "config" / "Kelvimar.txt"),
              "[Corvane]\r\n\xB5\xD8\xC7\xF8\xC3\xFB=\xCB\xD5\xD6\xDD\r\n");

    // A missing configuration directory is created.
    home.setVariable("XDG_CONFIG_HOME", home.root() / "new" / "config");
    EXPECT_EQ(home.reopenSettings().filePath(), (home.root() / "new" / "config" / "Kelvimar.txt").string());
    EXPECT_TRUE(fs::is_directory(home.root() / "new" / "config"));
}

TEST(Settings, FallbackNeverUsesADirectorySomeoneElseCouldReach)
{
    TemporaryHome home;
    fs::remove_all(home.dataDirectory());
    writeWholeFile(home.dataDirectory(), "not a directory");
    const fs::path shared = home.root() / "tmp" / ("Tavemo-" + std::to_string(::getuid()));
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    home.reopenSettings().filePath();
    std::string directory = home.settings().dataDirectory();
    EXPECT_NE(directory, withSlash(shared / "3d"));
    EXPECT_EQ(directory.rfind(shared.string() + "-", 0), 0u) << directory;
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(home.settings().dataDirectory(), directory) << "the same directory for the rest of the run";
}

TEST(Settings, ReadWriteDeleteAndIndexes)
{
    TemporaryHome home;
    EXPECT_EQ(home.settings().value(SettingsSection, settingKeys::RegionName, "\xCB\xD5\xD6\xDD"), "\xCB\xD5\xD6\xDD");
    EXPECT_FALSE(fs::exists(home.settings().filePath())) << "reading creates no file";

    // "=" and inner spaces survive; blanks at the ends do not.
    home.settings().write(SettingsSection, settingKeys::RegionName, "  \xCB\xD5 =\xD6\xDD  ");
    EXPECT_EQ(home.settings().value(SettingsSection, settingKeys::RegionName, ""), "\xCB\xD5 =\xD6\xDD");
    home.settings().remove(SettingsSection, settingKeys::RegionName);
    EXPECT_EQ(home.settings().value(SettingsSection, settingKeys::RegionName, "gone"), "gone");

    home.settings().write(SiteSection, settingKeys::SiteAddress, "http://line/");
    EXPECT_EQ(home.settings().value(SiteSection, settingKeys::SiteAddress, ""), "http://line/");

    struct Case {
        const char* stored;  // nullptr: absent
        int expected;
    };
    for (Case c : {Case{nullptr, 7}, Case{"24", 24}, Case{"-1", -1}, Case{"", 0}, Case{"abc", 0}, Case{" 2x", 2}}) {
        if (c.stored) home.settings().write(SettingsSection, settingKeys::NameLength, c.stored);
        else home.settings().remove(SettingsSection, settingKeys::NameLength);
        EXPECT_EQ(home.settings().index(SettingsSection, settingKeys::NameLength, 7), c.expected)
            << (c.stored ? c.stored : "absent");
    }
    home.settings().writeIndex(SettingsSection, settingKeys::NameLength, 2);
    EXPECT_EQ(home.settings().value(SettingsSection, settingKeys::NameLength, ""), "2");
}

// The file is read when the run starts; a change made to it by another hand
// meanwhile shows at the next start, and a save keeps it.
TEST(Settings, TheFileIsReadOnceAtStart)
{
    TemporaryHome home;
    const fs::path file = home.dataDirectory() / "Tavemosoft.p";
    writeWholeFile(file, "[Corvane]\r\nA1=before\r\n");
    SettingsStore& settings = home.reopenSettings();
    writeWholeFile(file, "[Corvane]\r\nA1=by hand\r\nA2=by hand\r\n");
    EXPECT_EQ(settings.value(SettingsSection, "A1", ""), "before");
    EXPECT_EQ(settings.index(SettingsSection, "A2", 7), 7);

    ASSERT_TRUE(settings.write(SettingsSection, "A3", "saved"));
    EXPECT_EQ(readWholeFile(file), "[Corvane]\r\nA1=by hand\r\nA2=by hand\r\nA3=saved\r\n");
    EXPECT_EQ(settings.value(SettingsSection, "A2", ""), "by hand") << "a save reads back what the file holds";
    EXPECT_EQ(home.reopenSettings().value(SettingsSection, "A3", ""), "saved");
}

TEST(Settings, OwnerInputsAreWrittenInTheirOrder)
{
    TemporaryHome home;
    OwnerInputs inputs;
    inputs.birthYearIndex = 2030 - 1949;
    inputs.birthMonthIndex = 11;
    inputs.birthDayIndex = 30;
    inputs.birthHourIndex = 24;  // unknown hour
    inputs.surname = "\xD5\xC5";
    inputs.givenName = "";
    inputs.sexIndex = 1;
    saveOwnerInputs(home.settings(), inputs);
    EXPECT_EQ(readWholeFile(home.settings().filePath()),
              "[Corvane]\r\n"
              "\xD1\xA1\xCF\xEE" "18=81\r\n"
              "\xD1\xA1\xCF\xEE" "21=11\r\n"
              "\xD1\xA1\xCF\xEE" "22=30\r\n"
              "\xD1\xA1\xCF\xEE" "23=24\r\n"
              "\xC0\xCF\xB0\xE5\xD0\xD5\xC3\xFB" "1=\xD5\xC5\r\n"
              "\xC0\xCF\xB0\xE5\xD0\xD5\xC3\xFB" "2=\r\n"
              "\xD1\xA1\xCF\xEE" "sx=1\r\n");
}

}  // namespace

namespace {

// Root ignores permission bits: the cases that rest on them cannot be made here then.
bool permissionsBindUs() { return ::geteuid() != 0; }

std::string kelvimar(const TemporaryHome& home) { return (home.root() / "config" / "Kelvimar.txt").string(); }

}  // namespace

// A settings file that cannot serve where it lies is never dropped in silence:
// its values move to the fallback file, and the user is told once.
TEST(Settings, ASettingsFileThatCannotBeSavedMovesToTheFallbackWithANotice)
{
    struct Case {
        const char* name;
        std::function<bool(TemporaryHome&)> spoil;  // false: cannot be made here
        bool valuesCarryOver;
    };
    const std::vector<Case> cases = {
        {"over the size limit",
         [](TemporaryHome& home) {
             writeWholeFile(home.dataDirectory() / "Tavemosoft.p",
                            "[Corvane]\r\nA1=x\r\n" + std::string(17 * 1024 * 1024, 'x'));
             return true;
         },
         false},
        {"a directory in its place",
         [](TemporaryHome& home) {
             fs::create_directory(home.dataDirectory() / "Tavemosoft.p");
             return true;
         },
         false},
        {"a read-only data directory with a writable notice file",
         [](TemporaryHome& home) {
             writeWholeFile(home.dataDirectory() / "Tavemosoft.p", "[Corvane]\r\nA1=kept\r\n");
             fs::permissions(home.dataDirectory(), fs::perms::owner_read | fs::perms::owner_exec);
             return permissionsBindUs();
         },
         true},
        {"a read-only data directory without a notice file",
         [](TemporaryHome& home) {
             writeWholeFile(home.dataDirectory() / "Tavemosoft.p", "[Corvane]\r\nA1=kept\r\n");
             fs::remove(home.dataDirectory() / kNoticeName);
             fs::permissions(home.dataDirectory(), fs::perms::owner_read | fs::perms::owner_exec);
             return permissionsBindUs();
         },
         true},
        {"an unreadable settings file",
         [](TemporaryHome& home) {
             writeWholeFile(home.dataDirectory() / "Tavemosoft.p", "[Corvane]\r\nA1=kept\r\n");
             fs::permissions(home.dataDirectory() / "Tavemosoft.p", fs::perms::none);
             return permissionsBindUs();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryHome home;
        if (!c.spoil(home)) continue;
        EXPECT_EQ(home.reopenSettings().filePath(), kelvimar(home));
        const std::string notice = home.settings().takeNotice();
        EXPECT_NE(notice.find("Tavemosoft.p"), std::string::npos) << notice;
        EXPECT_NE(notice.find("Kelvimar.txt"), std::string::npos) << notice;
        EXPECT_EQ(home.settings().takeNotice(), "") << "said once";
        if (c.valuesCarryOver) {
            EXPECT_EQ(home.settings().value(SettingsSection, "A1", ""), "kept");
        }
        EXPECT_TRUE(home.settings().write(SettingsSection, "A2", "saved"));
        EXPECT_EQ(home.settings().value(SettingsSection, "A2", ""), "saved");
        fs::permissions(home.dataDirectory(), fs::perms::owner_all);
    }
}

// The fallback file may hold sections already: the updater's, or settings saved
// there at an earlier start. The values still come along; what it holds stays.
TEST(Settings, CarriedOverValuesJoinWhatTheFallbackFileHolds)
{
    const std::string carried = utf8ToGbk("[Corvane]\r\n地区名=杭州\r\nA1=kept\r\n[最佳速度的站点]\r\n线路二=http://x/\r\n");
    const std::string updater = utf8ToGbk("[软件升级]\r\n窗口标题=Corvane\r\n");
    for (const std::string& heldBefore : {std::string(), updater}) {
        SCOPED_TRACE(heldBefore.empty() ? "no fallback file" : "the updater's fallback file");
        TemporaryHome home;
        writeWholeFile(home.dataDirectory() / "Tavemosoft.p", carried);
        if (!heldBefore.empty()) writeWholeFile(kelvimar(home), heldBefore);
        // Nothing can be written into the data folder (the notice file's place is taken).
        fs::remove(home.dataDirectory() / kNoticeName);
        fs::create_directory(home.dataDirectory() / kNoticeName);

        EXPECT_EQ(home.reopenSettings().filePath(), kelvimar(home));
        EXPECT_NE(home.settings().takeNotice().find("Tavemosoft.p"), std::string::npos);
        EXPECT_EQ(home.settings().takeNotice(), "") << "said once";
        EXPECT_EQ(home.settings().value(SettingsSection, utf8ToGbk("地区名"), ""), utf8ToGbk("杭州"));
        EXPECT_EQ(home.settings().value(SiteSection, utf8ToGbk("线路二"), ""), "http://x/");
        EXPECT_EQ(readWholeFile(kelvimar(home)), heldBefore + carried);

        // Saved in the fallback since: the next start keeps it, and says again where the settings are.
        EXPECT_TRUE(home.settings().write(SettingsSection, utf8ToGbk("地区名"), utf8ToGbk("苏州")));
        EXPECT_EQ(home.reopenSettings().filePath(), kelvimar(home));
        EXPECT_NE(home.settings().takeNotice(), "");
        EXPECT_EQ(home.settings().value(SettingsSection, utf8ToGbk("地区名"), ""), utf8ToGbk("苏州"));
        EXPECT_EQ(home.settings().value(SettingsSection, "A1", ""), "kept");
        fs::remove(home.dataDirectory() / kNoticeName);
    }
}

TEST(Settings, ASaveThatFailsLaterMovesTheSettingsOnceAndKeepsTheirValues)
{
    TemporaryHome home;
    ASSERT_TRUE(home.settings().write(SettingsSection, "A1", "first"));
    EXPECT_EQ(home.settings().takeNotice(), "");
    // The file turns into something no save can replace.
    const fs::path primary = home.dataDirectory() / "Tavemosoft.p";
    fs::rename(primary, home.root() / "moved-away");
    fs::create_directory(primary);
    EXPECT_TRUE(home.settings().write(SettingsSection, {{"A2", "second"}, {"A3", "third"}}));
    EXPECT_EQ(home.settings().filePath(), kelvimar(home));
    EXPECT_NE(home.settings().takeNotice(), "");
    EXPECT_EQ(home.settings().value(SettingsSection, "A3", ""), "third");
}

TEST(Settings, LeftoversOfInterruptedSavesAreRemovedAtStart)
{
    TemporaryHome home;
    const fs::path directory = home.dataDirectory();
    const std::string live = "Tavemosoft.p.new1-4";  // pid 1 always runs
    const std::vector<std::string> stale = {"Tavemosoft.p.new999999999-1", "Tavemosoft.p.new" + std::to_string(::getpid()) + "-2"};
    const std::vector<std::string> others = {"Tavemosoft.p.newer", "Tavemosoft.p.new12-", "notes.new5-1"};
    for (const auto& name : stale) writeWholeFile(directory / name, "[Corvane]\r\n");
    for (const auto& name : others) writeWholeFile(directory / name, "x");
    writeWholeFile(directory / live, "x");
    home.reopenSettings().filePath();
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(directory / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(fs::exists(directory / name)) << name;
    EXPECT_TRUE(fs::exists(directory / live)) << "a running program's save is not touched";
}

TEST(Settings, StoredListIndexesOutsideTheListTakeTheDefault)
{
    TemporaryHome home;
    struct Case {
        const char* stored;
        int expected;
    };
    for (Case c : {Case{"0", 0}, Case{"24", 24}, Case{"25", 7}, Case{"999999999999", 7}, Case{"-1", 7}, Case{"", 7},
                   Case{"3x", 7}, Case{" 2 ", 2}}) {  // blanks around a value are never kept
        home.settings().write(SettingsSection, settingKeys::BirthHour, c.stored);
        EXPECT_EQ(home.settings().index(SettingsSection, settingKeys::BirthHour, 7, 25), c.expected) << c.stored;
    }
    home.settings().write(SettingsSection, settingKeys::BirthMonth, "999999999999");
    home.settings().write(SettingsSection, settingKeys::BirthYear, "81");
    const OwnerInputs inputs = readOwnerInputs(home.settings(), CalendarDay{2026, 12, 13});
    EXPECT_EQ(inputs.birthMonthIndex, 11) << "today's month";
    EXPECT_EQ(inputs.birthYearIndex, 81);
    EXPECT_EQ(defaultOwnerInputs(CalendarDay{2040, 1, 1}).birthYearIndex, 81) << "a year after the list: its end";
}
