#include <gtest/gtest.h>

#include "online/FetchUrl.h"
#include "support/TestServers.h"

namespace corvane {
namespace {

using testing::SilentServer;
using testing::TestServer;

const FetchLimits kQuickLimits{std::chrono::milliseconds(1000), std::chrono::milliseconds(1500), 16 * 1024 * 1024};

TEST(FetchUrl, SendsBothHeadersAndReturnsTheBodyBytesUnchanged)
{
    const std::string body("\xC3\xC0\xB4\xEF\x00\xFF\r\n[Corvane]", 16);
    std::string contentType, connection, method;
    TestServer server;
    server.server().Get("/ver/cname.txt", [&](const httplib::Request& request, httplib::Response& response) {
        method = request.method;
        contentType = request.get_header_value("Content-Type");
        connection = request.get_header_value("Connection");
        response.set_content(body, "text/plain");
    });
    server.start();

    EXPECT_EQ(fetchUrl(server.baseUrl() + "ver/cname.txt"), body);
    EXPECT_EQ(method, "GET");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(connection, "close");
}

TEST(FetchUrl, OnlyHttpAndHttpsAddressesAreFetched)
{
    TestServer server;
    server.answerAll("answer");
    server.start();
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port()) + "/";
    EXPECT_EQ(fetchUrl("HTTP://" + hostAndPort), "answer");
    for (std::string refused : {std::string(""), std::string("不是网址"), "ftp://" + hostAndPort, std::string("file:///etc/passwd"),
                                "gopher://" + hostAndPort, "//" + hostAndPort, "http://" + hostAndPort + " x",
                                "http://" + hostAndPort + "\r\nX: y"})
        EXPECT_EQ(fetchUrl(refused, kQuickLimits), "") << refused;
    EXPECT_EQ(server.requests(), 1);
}

TEST(FetchUrl, ErrorAnswersAndBrokenRedirectsAreNoAnswer)
{
    TestServer server;
    httplib::Server& routes = server.server();
    routes.Get("/error", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("最新版本号 软件", "text/plain");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("软件", "text/plain");
    });
    routes.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
    routes.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        int left = std::stoi(request.matches[1]);
        if (left == 0) response.set_content("arrived", "text/plain");
        else response.set_redirect("/hop/" + std::to_string(left - 1));
    });
    routes.Get("/to-file", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("file:///etc/passwd"); });
    server.start();

    EXPECT_EQ(fetchUrl(server.baseUrl() + "error", kQuickLimits), "");
    EXPECT_EQ(fetchUrl(server.baseUrl() + "missing", kQuickLimits), "");
    EXPECT_EQ(fetchUrl(server.baseUrl() + "loop", kQuickLimits), "");
    EXPECT_EQ(fetchUrl(server.baseUrl() + "to-file", kQuickLimits), "");
    EXPECT_EQ(fetchUrl(server.baseUrl() + "hop/5", kQuickLimits), "arrived");  // five redirects are followed
    EXPECT_EQ(fetchUrl(server.baseUrl() + "hop/6", kQuickLimits), "");         // the sixth is not
}

TEST(FetchUrl, AnAnswerOverTheLimitIsCutOffAndCountsAsFailed)
{
    constexpr std::size_t fiftyMegabytes = 50u * 1024 * 1024;
    TestServer server;
    server.server().Get("/sized", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(fiftyMegabytes, 'k'), "text/plain");
    });
    server.server().Get("/streamed", [](const httplib::Request&, httplib::Response& response) {
        // No length announced: the limit must hold while the bytes arrive.
        response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'k');
            if (offset >= fiftyMegabytes) sink.done();
            else sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    server.start();
    EXPECT_EQ(fetchUrl(server.baseUrl() + "sized"), "");
    EXPECT_EQ(fetchUrl(server.baseUrl() + "streamed"), "");

    FetchLimits small = kQuickLimits;
    small.maxBytes = 1000;
    TestServer exact;
    exact.answerAll(std::string(1000, 'x'));
    exact.start();
    EXPECT_EQ(fetchUrl(exact.baseUrl(), small).size(), 1000u);
    small.maxBytes = 999;
    EXPECT_EQ(fetchUrl(exact.baseUrl(), small), "");
}

TEST(FetchUrl, AServerThatNeverAnswersEndsInTheTimeOut)
{
    SilentServer silent;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(fetchUrl(silent.baseUrl() + "ver/cname.txt", kQuickLimits), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));  // not the 20 s default

    // Cancelling ends the wait as well.
    std::atomic<bool> cancelled{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancelled = true;
    });
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(fetchUrl(silent.baseUrl(), FetchLimits{}, &cancelled), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    canceller.join();
}

TEST(FetchUrl, NothingListeningIsNoAnswer)
{
    EXPECT_EQ(fetchUrl(testing::deadBaseUrl() + "ver/cname.txt", kQuickLimits), "");
}

}  // namespace
}  // namespace corvane
