#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

#include "content/ContentRoutes.h"
#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "online/FetchUrl.h"
#include "online/ServiceIdentity.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"
#include "support/TestServers.h"

namespace corvane {
namespace {

using testing::RawConnection;

// The service with the program's page table on an ephemeral port.
class ContentServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setContentSiteFiles({});
        ASSERT_TRUE(m_service.start());
    }
    void TearDown() override { setContentSiteFiles({}); }

    std::string url(const std::string& path) const { return m_service.baseUrl() + path; }

    ContentService m_service;
};

TEST_F(ContentServiceTest, ServesTheBuiltInVersionFileAsGbk)
{
    std::string file = fetchUrl(url("ver/cname.txt"));
    EXPECT_NE(file.find(utf8ToGbk("最新版本号=19.6")), std::string::npos);
    EXPECT_EQ(file.rfind("[Corvane]", 0), 0u);
    EXPECT_TRUE(isValidGbk(file));

    httplib::Client client("127.0.0.1", m_service.port());
    auto answer = client.Get("/ver/cname.txt");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/plain; charset=gb2312");
    EXPECT_EQ(answer->get_header_value("Server"), "Corvane/19.6");
}

TEST_F(ContentServiceTest, AGivenVersionFileIsServedAsItStandsAndReadAfresh)
{
    testing::TemporaryHome home;
    const auto path = home.root() / "cname.txt";
    testing::writeWholeFile(path, utf8ToGbk("[Corvane]\r\n最新版本号=19.7\r\n"));
    setContentSiteFiles({path.string(), {}});
    EXPECT_EQ(fetchUrl(url("ver/cname.txt")), utf8ToGbk("[Corvane]\r\n最新版本号=19.7\r\n"));

    testing::writeWholeFile(path, std::string("\x80\xFF junk \x00 bytes", 15));
    EXPECT_EQ(fetchUrl(url("ver/cname.txt")), std::string("\x80\xFF junk \x00 bytes", 15));

    std::filesystem::remove(path);
    httplib::Client client("127.0.0.1", m_service.port());
    auto answer = client.Get("/ver/cname.txt");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
}

TEST_F(ContentServiceTest, UnknownPathsGetTheGbkNotFoundPage)
{
    httplib::Client client("127.0.0.1", m_service.port());
    for (const char* path : {"/", "/ver/", "/ver/cname.txt/x", "/../etc/passwd", "/%C3%C0%B4%EF.html", "/ver%2Fcname.txt%00"}) {
        auto answer = client.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=gb2312");
        EXPECT_NE(answer->body.find(utf8ToGbk("找不到")), std::string::npos);
    }
    EXPECT_EQ(client.Post("/ver/cname.txt", "x", "text/plain")->status, 405);
    auto head = client.Head("/ver/cname.txt");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
}

TEST_F(ContentServiceTest, OversizedAndMalformedRequestsGetA4xxAndTheServiceGoesOn)
{
    const std::string longPath(9000, 'a');
    struct Case {
        std::string request;
        std::string status;
    } cases[] = {
        {"GET /" + longPath + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414 URI Too Long"},
        {"GET /ver/cname.txt?key=" + longPath + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414 URI Too Long"},
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {std::string("\x00\x01\xFF\xFE\r\n\r\n", 8), "HTTP/1.1 400 Bad Request"},
        {"GET /ver/cname.txt HTTP/1.1\r\nX-Long: " + longPath + "\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /ver/cname.txt HTTP/9.9\r\n\r\n", "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        RawConnection connection(m_service.port());
        connection.send(c.request);
        EXPECT_EQ(connection.statusLine(), c.status) << c.request.substr(0, 40);
    }
    EXPECT_NE(fetchUrl(url("ver/cname.txt")), "");
}

TEST(ContentService, QueryStringsReachThePagesAsDecodedBytes)
{
    ContentServiceOptions options;
    options.answer = [](const ContentRequest& request) {
        ContentAnswer answer;
        answer.body = request.path;
        for (const auto& [key, value] : request.query) answer.body += "|" + key + "=" + value;
        return answer;
    };
    ContentService service(options);
    ASSERT_TRUE(service.start());
    EXPECT_EQ(fetchUrl(service.baseUrl() + "P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF&key=second&n=%00%ff+1"),
              std::string("P20111229/companyname_gs/list.asp|key=\xC3\xC0\xB4\xEF|n=\x00\xFF 1", 49));
    EXPECT_EQ(fetchUrl(service.baseUrl() + "today/index.asp?key=12%D4%C213%C8%D5"), "today/index.asp|key=12\xD4\xC2" "13\xC8\xD5");
    EXPECT_EQ(fetchUrl(service.baseUrl() + "%C3%C0.html"), "\xC3\xC0.html");
}

TEST_F(ContentServiceTest, SlowClientsDoNotStallTheOthers)
{
    // Clients that send half a request and then keep trickling bytes.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 4; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_service.port()));
        slow.back()->send("GET /ver/cna");
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (auto& connection : slow) connection->send("m");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });

    const FetchLimits limits{std::chrono::milliseconds(2000), std::chrono::milliseconds(3000), 1 << 20};
    std::vector<std::future<std::string>> answers;
    for (int i = 0; i < 24; ++i)
        answers.push_back(std::async(std::launch::async, [&] { return fetchUrl(url("ver/cname.txt"), limits); }));
    for (auto& answer : answers) EXPECT_NE(answer.get().find(utf8ToGbk("最新版本号")), std::string::npos);
    done = true;
    trickle.join();
}

TEST(ContentService, TheLocalServiceIsAlwaysItsOwnNeverOneFoundOnItsPort)
{
    ContentService running;  // answers as Corvane does, but this program did not start it here
    ASSERT_TRUE(running.start());
    EXPECT_TRUE(isContentService("127.0.0.1", running.port()));
    const std::string started = startLocalContentService(running.port());
    ASSERT_FALSE(started.empty());
    EXPECT_NE(started, running.baseUrl());
    EXPECT_EQ(startLocalContentService(running.port()), started);  // asked again: the same
    stopLocalContentService();

    testing::TestServer stranger;
    stranger.answerAll("最新版本号");
    stranger.start();
    EXPECT_FALSE(isContentService("127.0.0.1", stranger.port()));
    std::string own = startLocalContentService(stranger.port());
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own, stranger.baseUrl());
    EXPECT_NE(fetchUrl(own + "ver/cname.txt").find(utf8ToGbk("最新版本号")), std::string::npos);
    stopLocalContentService();
    EXPECT_EQ(fetchUrl(own + "ver/cname.txt", FetchLimits{std::chrono::milliseconds(500), std::chrono::milliseconds(1000), 1 << 20}), "");
}

TEST(ContentRoutes, ExactPathsAndPrefixesFindTheirRoute)
{
    ASSERT_NE(findContentRoute("ver/cname.txt"), nullptr);
    EXPECT_EQ(findContentRoute("ver/cname.txt")->handler, versionFileAnswer);
    EXPECT_EQ(findContentRoute("ver/cname.txt2"), nullptr);
    EXPECT_EQ(findContentRoute(""), nullptr);
    for (const ContentRoute& route : contentRoutes()) {
        EXPECT_FALSE(route.path.starts_with("/")) << route.path;
        EXPECT_NE(route.handler, nullptr);
    }
    EXPECT_EQ(answerContentRequest({"no/such/page", {}}).status, 404);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Every page a web window asks for is there, odd addresses get the 404 page,
// and the duplicate query searches the registry the service was given.
TEST(ContentPages, TheWindowsPagesAreServedAndOddAddressesAreNot)
{
    testing::TemporaryHome home;
    const std::string registry = (home.root() / "registry.txt").string();
    testing::writeWholeFile(registry, "苏州美达软件有限公司\n上海美达贸易有限公司\n杭州明星科技有限公司\n");
    setContentSiteFiles({"", registry});
    contentRegistry().waitUntilSettled(std::chrono::seconds(10));
    ContentService service;
    ASSERT_TRUE(service.start());
    const std::string base = service.baseUrl();
    struct Case {
        const char* path;
        const char* contains;  // UTF-8; the page is GBK
    };
    for (const Case& c : {
             Case{"P20111229/html3/13280.html", "王"},
             Case{"P20111229/html2/", "wang"},
             Case{"P20111229/html/", "部"},
             Case{"P20111229/html2/py-w.html", "wang"},
             Case{"P20111229/html/r96.html", "玉 部"},
             Case{"today/index.asp?key=9%D4%C25%C8%D5", "9月5日"},
             Case{"P20111229/j2011.htm", "开市"},
             Case{"wnl2/index.html?y=2026&m=9", "2026"},
             Case{"P20111229/doc/list.asp", "章程"},
             Case{"P20111229/about.htm", "Corvane 19.6"},
             Case{"P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF", "苏州美达软件有限公司<br>上海美达贸易有限公司"},
         }) {
        const std::string page = fetchUrl(base + c.path);
        EXPECT_NE(page.find(utf8ToGbk(c.contains)), std::string::npos) << c.path;
    }
    for (const char* odd : {"P20111229/html3/../ver/cname.txt", "P20111229/html3/%00.html", "P20111229/html2/x.html",
                            "P20111229/html3/013280.html"})
        EXPECT_EQ(fetchUrl(base + odd), "") << odd << ": a 404 reads as no answer";
    setContentSiteFiles({});
    EXPECT_NE(fetchUrl(base + "P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF").find(utf8ToGbk("没有载入公司名录")),
              std::string::npos);
}

}  // namespace
}  // namespace corvane
