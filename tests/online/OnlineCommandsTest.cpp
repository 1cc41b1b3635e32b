#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "online/FetchUrl.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "support/CliRunner.h"
#include "support/TestServers.h"

extern char** environ;

namespace corvane {
namespace {

using testing::runCli;

class OnlineCommandsTest : public ::testing::Test {
protected:
    void TearDown() override { setContentSiteFiles({}); }

    // Starts a service serving the given version file (UTF-8, stored as GBK).
    std::string serve(const std::string& utf8VersionFile)
    {
        const auto path = m_home.root() / "cname.txt";
        testing::writeWholeFile(path, utf8ToGbk(utf8VersionFile));
        setContentSiteFiles({path.string(), {}});
        EXPECT_TRUE(m_service.start());
        return m_service.baseUrl();
    }

    testing::TemporaryHome m_home;
    ContentService m_service;
};

TEST_F(OnlineCommandsTest, ProbeNamesTheAnsweringLineAndTheVersionKeys)
{
    std::string base = serve("[Corvane]\r\n最新版本号=19.7\r\n最新版下载地址=https://example.org/c.zip\r\nkang=张-11/\r\n");
    auto result = runCli({"probe", "--line1", testing::deadBaseUrl(), "--line2", base, "--line3", ""});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("线路一 http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(result.out.find("无答复\n线路二 " + base + " 有答复\n线路三 (空) 未探测\n"), std::string::npos);
    EXPECT_NE(result.out.find("使用线路二: " + base + "\n最新版本号=19.7\n最新版下载地址=https://example.org/c.zip\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("kang=" + std::to_string(utf8ToGbk("张-11/").size()) + " 字节"), std::string::npos);

    auto nothing = runCli({"probe", "--line1", testing::deadBaseUrl(), "--line2", "不是网址"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.out.find("没有线路答复"), std::string::npos);
}

TEST_F(OnlineCommandsTest, UpdateCheckReportsTheCurrentOrTheNewerVersion)
{
    std::string base = serve("[Corvane]\r\n最新版本号=19.6\r\n");
    auto current = runCli({"update-check", "--server", base});
    EXPECT_EQ(current.status, 0);
    EXPECT_EQ(current.out, "您的版本是最新的!\n");

    testing::writeWholeFile(m_home.root() / "cname.txt",
                            utf8ToGbk("[Corvane]\r\n最新版本号=19.7\r\n最新版下载地址=https://example.org/c.zip\r\n"));
    auto newer = runCli({"update-check", "--server", base.substr(0, base.size() - 1)});  // no trailing "/"
    EXPECT_EQ(newer.status, 0);
    EXPECT_EQ(newer.out, "网上最新的版本号为:V19.7\n您正使用的版本号为:V19.6\n下载地址:https://example.org/c.zip\n");

    EXPECT_EQ(runCli({"update-check", "--server", "file:///etc/"}).status, 2);
}

TEST_F(OnlineCommandsTest, UpdateCheckWithoutAVersionFileSaysItFailed)
{
    testing::TestServer junk, missing, noVersion, noNumber;
    junk.answerAll("<html>It works!</html>");
    missing.answerAll(utf8ToGbk("软件 最新版本号"), 404);
    noVersion.answerAll(utf8ToGbk("[Corvane]\r\n最新版下载地址=http://x/\r\n软件\r\n"));  // answers, holds no version
    noNumber.answerAll(utf8ToGbk("[Corvane]\r\n最新版本号=V19.7\r\n"));
    for (auto* server : {&junk, &missing, &noVersion, &noNumber}) server->start();
    for (const std::string& server : {std::string("http://127.0.0.1:1/"), testing::deadBaseUrl(), junk.baseUrl(),
                                      missing.baseUrl(), noVersion.baseUrl(), noNumber.baseUrl()}) {
        auto result = runCli({"update-check", "--server", server});
        EXPECT_EQ(result.status, 1) << server;
        EXPECT_EQ(result.out, "") << server;
        EXPECT_EQ(result.err, "无法连接升级服务器，请稍后再试\n") << server;
    }
    // Nor when none of the settings' lines answers.
    m_home.settings().write(SiteSection, utf8ToGbk("线路一"), testing::deadBaseUrl());
    auto noLine = runCli({"update-check"});
    EXPECT_EQ(noLine.status, 1);
    EXPECT_EQ(noLine.err, "无法连接升级服务器，请稍后再试\n");
}

TEST_F(OnlineCommandsTest, ControlCharactersFromAServerReachNoTerminal)
{
    std::string base = serve("[Corvane]\r\n最新版本号=99\x1b[31m\r\n"
                             "最新版下载地址=http://127.0.0.1:1/\x1b]0;被换了的标题\x07\r\n强制升级的版本号=/\x1b[2J/\r\n");
    auto check = runCli({"update-check", "--server", base});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "网上最新的版本号为:V99\\x1b[31m\n您正使用的版本号为:V19.6\n"
                         "下载地址:http://127.0.0.1:1/\\x1b]0;被换了的标题\\x07\n");
    auto probe = runCli({"probe", "--line1", base});
    EXPECT_EQ(probe.status, 0) << probe.err;
    EXPECT_NE(probe.out.find("最新版本号=99\\x1b[31m\n最新版下载地址=http://127.0.0.1:1/\\x1b]0;被换了的标题\\x07\n"
                             "强制升级的版本号=/\\x1b[2J/\n"),
              std::string::npos)
        << probe.out;
    for (const auto& result : {check, probe}) {
        EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(result.out.find('\x07'), std::string::npos);
    }
}

// The tool as a process: `corvane serve` on an ephemeral port.
class ServeProcess {
public:
    explicit ServeProcess(std::vector<std::string> arguments)
    {
        int pipeEnds[2], errorEnds[2];
        if (::pipe(pipeEnds) != 0 || ::pipe(errorEnds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, errorEnds[0]);
        arguments.insert(arguments.begin(), CORVANE_TOOL);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, CORVANE_TOOL, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        ::close(errorEnds[1]);
        m_output = pipeEnds[0];
        m_errors = errorEnds[0];
    }
    ~ServeProcess()
    {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_output);
        ::close(m_errors);
    }

    // The first line printed, waiting up to 10 s.
    std::string firstLine() { return lineOf(m_output); }
    // The next line printed to stderr, waiting up to 10 s.
    std::string errorLine() { return lineOf(m_errors); }

    // Sends the signal; the exit status, or -1 when the process is still running after `limit`.
    int stop(int signal, std::chrono::milliseconds limit, std::chrono::milliseconds& took)
    {
        auto started = std::chrono::steady_clock::now();
        ::kill(m_pid, signal);
        int status = 0;
        while (std::chrono::steady_clock::now() - started < limit) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    static std::string lineOf(int fd)
    {
        std::string line;
        char c;
        pollfd ready{fd, POLLIN, 0};
        while (::poll(&ready, 1, 10000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    bool m_exited = false;
};

TEST(ServeCommand, ServesTheGbkVersionFileAndStopsOnASignal)
{
    for (int signal : {SIGTERM, SIGINT}) {
        ServeProcess serve({"serve", "--port", "0"});
        std::string base = serve.firstLine();
        ASSERT_TRUE(base.starts_with("http://127.0.0.1:")) << base;
        std::string file = fetchUrl(base + "ver/cname.txt");
        EXPECT_NE(file.find(utf8ToGbk("最新版本号")), std::string::npos);  // GBK bytes
        EXPECT_TRUE(isValidGbk(file));

        // A client that keeps its connection open does not hold the stop up.
        testing::RawConnection idle(std::stoi(base.substr(base.rfind(':') + 1)));
        idle.send("GET /ver/cname.txt HTTP/1.1\r\nHost: x\r\n\r\nGET /ver/cn");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

        std::chrono::milliseconds took{};
        EXPECT_EQ(serve.stop(signal, std::chrono::seconds(5), took), 0);
        RecordProperty("stop_ms_signal_" + std::to_string(signal), static_cast<int>(took.count()));
        std::cout << "stopped in " << took.count() << " ms\n";
    }
}

// The service answers at once while the registry loads; what came of the file
// is told on stderr and on the duplicate page. A pipe is never waited on.
TEST(ServeCommand, TellsWhatBecameOfTheRegistry)
{
    testing::TemporaryHome home;
    const std::string good = (home.root() / "名录.txt").string();
    testing::writeWholeFile(good, "苏州美达软件有限公司\n苏州美达软件有限公司\n");
    const std::string pipe = (home.root() / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string told;  // UTF-8, as the terminal shows it
        const char* page;  // UTF-8; the page is GBK
    };
    const std::string refused = "没有载入公司名录 ";
    for (const Case& c : {
             Case{good, "公司名录：1个名称（UTF-8），重复的1行未重复载入", "苏州美达软件有限公司<br><br>"},
             Case{home.root().string(), refused + home.root().string() + "：公司名录不是文件，是一个文件夹",
                  "原因：公司名录不是文件，是一个文件夹<br>"},
             Case{pipe, refused + pipe + "：公司名录不是普通文件，是一个管道", "原因：公司名录不是普通文件，是一个管道<br>"},
             Case{"/dev/zero", refused + "/dev/zero：公司名录不是普通文件，是一个设备", "原因：公司名录不是普通文件，是一个设备<br>"},
         }) {
        ServeProcess serve({"serve", "--registry", c.path});
        const std::string base = serve.firstLine();
        ASSERT_TRUE(base.starts_with("http://127.0.0.1:")) << c.path;
        EXPECT_EQ(serve.errorLine(), "正在载入公司名录 " + c.path);
        EXPECT_EQ(serve.errorLine(), c.told);
        EXPECT_NE(fetchUrl(base + "P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF").find(utf8ToGbk(c.page)),
                  std::string::npos)
            << c.path;
        std::chrono::milliseconds took{};
        EXPECT_EQ(serve.stop(SIGTERM, std::chrono::seconds(5), took), 0) << c.path;
    }
}

TEST(ServeCommand, RefusesBadOptions)
{
    EXPECT_EQ(runCli({"serve", "--port", "70000"}).status, 2);
    EXPECT_EQ(runCli({"serve", "--port", "x"}).status, 2);
    EXPECT_EQ(runCli({"serve", "--version-file", "/no/such/file"}).status, 2);
}

// Refusals that once left the command listening somewhere odd or waiting for
// ever: run as a process, which must end with status 2 at once.
TEST(ServeCommand, RefusesAMissingOrOddHostAndAVersionFileThatIsNoFile)
{
    testing::TemporaryHome home;
    const std::string fifo = (home.root() / "cname.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
             {"--host", ""}, {"--host", "a b"}, {"--host", "x/y"}, {"--version-file", fifo},
             {"--version-file", home.root().string()}}) {
        ServeProcess serve({"serve", "--port", "0", option, value});
        std::chrono::milliseconds took{};
        EXPECT_EQ(serve.stop(0, std::chrono::seconds(5), took), 2) << option << " \"" << value << "\"";  // signal 0: only waits
    }
    ServeProcess bracketed({"serve", "--port", "0", "--host", "[::1]"});
    EXPECT_TRUE(bracketed.firstLine().starts_with("http://[::1]:"));
}

}  // namespace
}  // namespace corvane
