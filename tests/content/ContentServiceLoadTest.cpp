// The content service under load and abuse, with real clients on 127.0.0.x:
// many keep-alive clients, a crowd of drip-feeding ones, and one address that
// opens too many connections. Bounded in time (client time-outs of a few seconds).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "content/ContentRoutes.h"
#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "content/HttpClients.h"

namespace corvane {
namespace {

using testing::HttpConnection;

// 127.0.0.2, 127.0.0.3, ...: `perAddress` clients from each.
std::string clientAddress(int client, int perAddress, int firstHost = 2)
{
    return "127.0.0." + std::to_string(firstHost + client / perAddress);
}

constexpr const char* kDictionaryPage = "/P20111229/html3/13280.html";

TEST(ContentServiceLoad, ManyKeepAliveClientsAreAllAnsweredInTime)
{
    setContentSiteFiles({});
    ASSERT_TRUE(testing::allowFileDescriptors(1024));
    ContentService service;
    ASSERT_TRUE(service.start());
    const std::string page = answerContentRequest({std::string(kDictionaryPage + 1), {}}).body;
    constexpr int kClients = 256;
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            HttpConnection connection(service.port(), clientAddress(i, 32), 5000);
            for (int request = 0; request < 4; ++request) {
                HttpConnection::Answer answer = connection.get(kDictionaryPage);
                if (answer.status != 200 || answer.body != page) ++wrong;
            }
        });
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(wrong.load(), 0) << "requests not answered with the page within 5 s";
}

TEST(ContentServiceLoad, DripFeedingClientsHoldNothingAndAreCutAtTheDeadline)
{
    setContentSiteFiles({});
    ASSERT_TRUE(testing::allowFileDescriptors(2048));
    ContentService service;
    ASSERT_TRUE(service.start());
    constexpr int kSlow = 400;
    std::vector<std::unique_ptr<HttpConnection>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<HttpConnection>(service.port(), clientAddress(i, 50, 10)));
        ASSERT_TRUE(slow.back()->send("GET /ver/cname.txt HTTP/1.1\r\n"));
    }
    std::atomic<bool> dripping{true};
    std::thread drip([&] {
        while (dripping) {
            for (auto& connection : slow) connection->send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });

    std::atomic<int> wrong{0};
    std::vector<std::thread> others;
    for (int i = 0; i < 16; ++i)
        others.emplace_back([&] {
            HttpConnection connection(service.port(), "127.0.0.1", 2000);
            for (int request = 0; request < 10; ++request)
                if (connection.get("/ver/cname.txt").body != builtInVersionFile()) ++wrong;
        });
    for (std::thread& other : others) other.join();
    EXPECT_EQ(wrong.load(), 0) << "requests of other clients not answered within 2 s";

    // Still dripping: the whole head must have come within the deadline.
    const auto deadline = std::chrono::seconds(kRequestHeadSeconds + 2);
    EXPECT_TRUE(slow.front()->closedWithin(static_cast<int>(std::chrono::milliseconds(deadline).count())));
    EXPECT_TRUE(slow.back()->closedWithin(1000));
    dripping = false;
    drip.join();
}

TEST(ContentServiceLoad, OneAddressGetsOnlyItsShareOfConnections)
{
    setContentSiteFiles({});
    ContentServiceOptions options;
    options.connectionsPerAddress = 4;
    ContentService service(options);
    ASSERT_TRUE(service.start());
    std::vector<std::unique_ptr<HttpConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<HttpConnection>(service.port(), "127.0.0.1"));
        EXPECT_EQ(held.back()->get("/ver/cname.txt").status, 200);
    }
    HttpConnection oneTooMany(service.port(), "127.0.0.1", 2000);
    EXPECT_EQ(oneTooMany.get("/ver/cname.txt").status, 0) << "closed unanswered";
    HttpConnection elsewhere(service.port(), "127.0.0.2");
    EXPECT_EQ(elsewhere.get("/ver/cname.txt").status, 200);
    held.pop_back();
    // An idle kept-alive connection is let go soon, and its place with it.
    EXPECT_TRUE(held.front()->closedWithin((kConnectionIdleSeconds + 2) * 1000));
    HttpConnection later(service.port(), "127.0.0.1");
    EXPECT_EQ(later.get("/ver/cname.txt").status, 200);
}

}  // namespace
}  // namespace corvane
