// corvane query and corvane favourites print what the windows show and keep the
// favourites where the windows find them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "support/CliRunner.h"

using corvane::testing::runCli;

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The expected outputs show how each kind of query treats its input: pinyin keeps the space
// between words, and element drops the Latin letter.
TEST(QueryCommand, PrintsThePageOutputOrItsMessage)
{
    auto pinyin = runCli({"query", "--kind", "pinyin", "金木 山"});
    EXPECT_EQ(pinyin.status, 0) << pinyin.err;
    EXPECT_EQ(pinyin.out, "金(jin)木(mu) 山(shan)\n");

    auto element = runCli({"query", "--kind", "element", "金a木"});
    EXPECT_EQ(element.out, "金(金)木(木)\n");

    std::string tooLong;
    // 101 characters is one more than the limit that the error message names.
    for (int i = 0; i < 101; ++i) tooLong += "金";
    auto refused = runCli({"query", "--kind", "simplified", tooLong});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("输入的文字不能超过100个"), std::string::npos);
    EXPECT_EQ(refused.out, "");

    // Input the tool refuses exits with 1; an unknown kind or a missing --kind is a usage error
    // and exits with 2.
    EXPECT_EQ(runCli({"query", "--kind", "pinyin", ""}).status, 1);
    EXPECT_EQ(runCli({"query", "--kind", "bopomofo", "金"}).status, 2);
    EXPECT_EQ(runCli({"query", "金"}).status, 2);
}

class FavouritesCommand : public ::testing::Test {
protected:
    fs::path programData() const { return m_home.dataDirectory() / "Corvane"; }
    // Each test gets a home of its own, so the list files start out absent.
    corvane::testing::TemporaryHome m_home;
};

TEST_F(FavouritesCommand, AddListRemoveClearAndExport)
{
    // These are appended to every call below, so all of them work on the same list.
    const std::vector<std::string> where = {"--prefix", "苏州", "--suffix", "软件有限公司"};
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), where.begin(), where.end());
        return runCli(arguments);
    };
    EXPECT_EQ(run({"favourites", "add", "美达威"}).out, "提示：美达威 成功加入到自选列表\n");
    // No name was added: "达威" is part of "美达威", and the tool reports it as already in the list, as
    // the list below confirms.
    EXPECT_EQ(run({"favourites", "add", "达威"}).out, "提示：达威 已存在于自选列表中！\n");
    EXPECT_EQ(run({"favourites", "add", "华信"}).status, 0);
    EXPECT_EQ(run({"favourites", "list"}).out, "美达威\n华信\n");
    // The file is named suffix_prefix__Name.txt. It stores the names in the bytes the windows
    // read, each ended by CR LF.
    EXPECT_EQ(corvane::testing::readWholeFile(programData() / "软件有限公司_苏州__Name.txt"),
              "\xC3\xC0\xB4\xEF\xCD\xFE\r\n\xBB\xAA\xD0\xC5\r\n");

    auto exported = run({"favourites", "export", "--plain"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    // Export writes its file into the program's data directory and prints only that path.
    EXPECT_EQ(exported.out, (programData() / "导出列表.txt").string() + "\n");

    EXPECT_EQ(run({"favourites", "remove", "美达威"}).status, 0);
    EXPECT_EQ(run({"favourites", "list"}).out, "华信\n");
    // Answering no to clear leaves the list as it was.
    EXPECT_EQ(run({"favourites", "clear", "--no"}).status, 0);
    EXPECT_EQ(run({"favourites", "list"}).out, "华信\n");
    EXPECT_EQ(run({"favourites", "clear", "--yes"}).status, 0);
    EXPECT_EQ(run({"favourites", "list"}).out, "");
}

// Runs the tool as a process of its own, its output thrown away; its exit status.
int runToolProcess(std::vector<std::string> arguments)
{
    // Standard error is left inherited, so the tool's messages still appear in the test log.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Input comes from /dev/null, so a prompt from the tool cannot block the test.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    arguments.insert(arguments.begin(), CORVANE_TOOL);
    std::vector<char*> argv;
    // The pointers stay valid because the strings they point into live in this function's own copy
    // of the arguments.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, CORVANE_TOOL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -1 tells a failed spawn apart from any exit status.
    if (spawned != 0) return -1;
    int status = 0;
    // If a signal interrupts the wait, the call is retried and the child is still reaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // As in shells, a child killed by a signal reports 128 plus the signal number.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(FavouritesCommand, ProgramsAddingAtOnceKeepEveryName)
{
    // Two senders of 200 names each, every name added by a program of its own,
    // eight programs running at a time.
    constexpr int kNamesEach = 200;
    constexpr int kRunnersEach = 4;
    // Each thread writes only to its own vector, so no lock is needed.
    std::vector<std::vector<int>> statuses(2 * kRunnersEach);
    std::vector<std::thread> runners;
    for (int r = 0; r < 2 * kRunnersEach; ++r)
        runners.emplace_back([r, &statuses] {
            const std::string mark = r % 2 ? "甲" : "乙";
            // Threads of the same mark start at 0, 1, 2 and 3 and step by 4, so together they
            // cover 0 to 199 once each.
            for (int i = r / 2; i < kNamesEach; i += kRunnersEach) {
                // For example, i = 7 gives "1007", and the substring gives "007".
                const std::string number = std::to_string(1000 + i).substr(1);  // 000 ... 199
                statuses[r].push_back(
                    runToolProcess({"favourites", "add", mark + number, "--prefix", "苏州", "--suffix", "软件有限公司"}));
            }
        });
    for (std::thread& runner : runners) runner.join();
    int succeeded = 0;
    // Only exit status 0 counts as a successful add.
    for (const auto& each : statuses) succeeded += static_cast<int>(std::count(each.begin(), each.end(), 0));
    EXPECT_EQ(succeeded, 2 * kNamesEach) << "every add reported success";

    auto listed = runCli({"favourites", "list", "--prefix", "苏州", "--suffix", "软件有限公司"});
    std::set<std::string> names;
    // Each line up to a newline becomes one name; text after the last newline is ignored.
    for (std::size_t start = 0, end; (end = listed.out.find('\n', start)) != std::string::npos; start = end + 1)
        names.insert(listed.out.substr(start, end - start));
    // 400 distinct names mean that no add overwrote or dropped another's name.
    EXPECT_EQ(names.size(), 2u * kNamesEach) << "no add lost another's name";
    EXPECT_TRUE(names.count("甲199") && names.count("乙000"));
}

TEST_F(FavouritesCommand, AListOfLongPrefixAndSuffixWorksLikeAnyOther)
{
    std::string prefix, suffix;
    // Each of the two strings has two characters, so 25 rounds give 50 characters.
    for (int i = 0; i < 25; ++i) prefix += "江苏", suffix += "软件";  // 50 characters each, at most what is taken
    const std::vector<std::string> where = {"--prefix", prefix, "--suffix", suffix};
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), where.begin(), where.end());
        return runCli(arguments);
    };
    auto added = run({"favourites", "add", "美达"});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "提示：美达 成功加入到自选列表\n");
    EXPECT_EQ(run({"favourites", "add", "美达"}).out, "提示：美达 已存在于自选列表中！\n");
    EXPECT_EQ(run({"favourites", "add", "华信"}).status, 0);
    EXPECT_EQ(run({"favourites", "list"}).out, "美达\n华信\n");
    EXPECT_EQ(run({"favourites", "remove", "美达"}).status, 0);
    EXPECT_EQ(run({"favourites", "list"}).out, "华信\n");
    int lists = 0;
    for (const auto& entry : fs::directory_iterator(programData()))
        if (entry.path().filename().string().ends_with("__Name.txt")) {
            ++lists;
            // 255 bytes is the usual limit on a file name's length.
            EXPECT_LE(entry.path().filename().string().size(), 255u);
        }
    EXPECT_EQ(lists, 1);
}

TEST_F(FavouritesCommand, ListedNamesCannotDriveTheTerminal)
{
    fs::create_directories(programData());
    corvane::testing::writeWholeFile(programData() / "软件有限公司_苏州__Name.txt", "\xC3\xC0\xB4\xEF\x1b[2J\r\n");
    EXPECT_EQ(runCli({"favourites", "list", "--prefix", "苏州", "--suffix", "软件有限公司"}).out, "美达\\x1b[2J\n");
}

TEST_F(FavouritesCommand, UsesTheMainWindowsLastInputsAndSafeFileNames)
{
    // The region prefix the main window stored last picks the list.
    m_home.settings().write(corvane::SettingsSection, corvane::settingKeys::RegionName, "\xBA\xBC\xD6\xDD");  // 杭州
    // Without --prefix, the region read from the settings is used, with the default suffix.
    EXPECT_EQ(runCli({"favourites", "add", "嘉誉"}).status, 0);
    EXPECT_TRUE(fs::exists(programData() / "软件有限公司_杭州__Name.txt"));
    // A different prefix selects a different file, and that file is still empty.
    EXPECT_EQ(runCli({"favourites", "list", "--prefix", "苏州"}).out, "");

    EXPECT_EQ(runCli({"favourites", "add", "嘉誉", "--prefix", "../../x"}).status, 0);
    EXPECT_EQ(runCli({"favourites", "add", "嘉誉", "--prefix", "a/b"}).status, 0);
    // The expected names show path separators turned into underscores, so each list stays a single
    // file in the program directory.
    EXPECT_TRUE(fs::exists(programData() / "软件有限公司____.._x__Name.txt"));
    EXPECT_TRUE(fs::exists(programData() / "软件有限公司_a_b__Name.txt"));
    // This searches the whole home, so a list file written outside the program directory would
    // also be caught.
    for (const auto& entry : fs::recursive_directory_iterator(m_home.root())) {
        if (entry.path().filename().string().find("Name.txt") != std::string::npos) {
            EXPECT_EQ(entry.path().parent_path(), programData()) << entry.path();
        }
    }

    // An add with no name and an unknown subcommand are both usage errors.
    EXPECT_EQ(runCli({"favourites", "add"}).status, 2);
    EXPECT_EQ(runCli({"favourites", "rename"}).status, 2);
}

}  // namespace
