// The content service under the loads it must hold, with real clients on
// 127.0.0.x: latencies are reported as counters (p50_ms, p99_ms, max_ms) with
// the number of requests that got no answer within 5 s (timeouts).
//  - 256 concurrent keep-alive clients on the dictionary page;
//  - 16 clients on the dictionary page while 1,000 slow connections drip-feed
//    their heads;
//  - the server's work for one abusive request (no socket): 2,000 ranges, gzip.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/ContentHttp.h"
#include "online/ContentRoutes.h"
#include "online/ContentService.h"
#include "online/ContentSiteFiles.h"
#include "online/HttpClients.h"

namespace {

using corvane::testing::HttpConnection;
using Clock = std::chrono::steady_clock;

constexpr const char* kDictionaryPage = "/P20111229/html3/13280.html";

std::string clientAddress(int client, int perAddress, int firstHost)
{
    return "127.0.0." + std::to_string(firstHost + client / perAddress);
}

// Each of `clients` threads opens one keep-alive connection and asks `requests` times.
void measureClients(benchmark::State& state, int port, int clients, int requests, int firstHost)
{
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<int> timeouts{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            HttpConnection connection(port, clientAddress(i, 32, firstHost), 5000);
            std::vector<double> mine;
            for (int request = 0; request < requests; ++request) {
                const auto started = Clock::now();
                if (connection.get(kDictionaryPage).status != 200) {
                    ++timeouts;
                    break;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    for (std::thread& thread : threads) thread.join();
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()))];
    };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
    state.counters["timeouts"] = timeouts.load();
    state.counters["requests"] = static_cast<double>(latencies.size());
}

void BM_ContentService_256KeepAliveClients(benchmark::State& state)
{
    corvane::setContentSiteFiles({});
    corvane::testing::allowFileDescriptors(4096);
    corvane::ContentService service;
    service.start();
    for (auto _ : state) measureClients(state, service.port(), 256, 20, 2);
}
BENCHMARK(BM_ContentService_256KeepAliveClients)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ContentService_ClientsAmong1000SlowConnections(benchmark::State& state)
{
    corvane::setContentSiteFiles({});
    if (!corvane::testing::allowFileDescriptors(4096)) {
        state.SkipWithError("needs 4096 file descriptors");
        return;
    }
    corvane::ContentService service;
    service.start();
    // Each slow client sends a header line every 0.9 s and, when the service
    // cuts it at its deadline, connects again: 1,000 stay open all the time.
    auto connectSlow = [&](int i) {
        auto connection = std::make_unique<HttpConnection>(service.port(), clientAddress(i, 50, 20));
        connection->send("GET /ver/cname.txt HTTP/1.1\r\n");
        return connection;
    };
    std::vector<std::unique_ptr<HttpConnection>> slow;
    for (int i = 0; i < 1000; ++i) slow.push_back(connectSlow(i));
    std::atomic<bool> dripping{true};
    std::atomic<int> reconnected{0};
    std::thread drip([&] {
        while (dripping) {
            for (int i = 0; i < 1000; ++i) {
                if (slow[i]->closedWithin(0)) {
                    slow[i] = connectSlow(i);
                    ++reconnected;
                }
                slow[i]->send("X-Slow: 1\r\n");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
        }
    });
    for (auto _ : state) measureClients(state, service.port(), 16, 100, 2);
    dripping = false;
    drip.join();
    state.counters["slow_reconnects"] = reconnected.load();
}
BENCHMARK(BM_ContentService_ClientsAmong1000SlowConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole server-side work of one request (parse, page, range or gzip, write), no socket.
void abusiveRequest(benchmark::State& state, const std::string& request)
{
    corvane::setContentSiteFiles({});
    std::size_t answered = 0;
    for (auto _ : state) {
        std::string answer = corvane::answerConnectionBytes(request);
        answered = answer.size();
        benchmark::DoNotOptimize(answer.data());
    }
    state.counters["answer_bytes"] = static_cast<double>(answered);
}

void BM_ContentService_2000RangesOnTheRadicalIndex(benchmark::State& state)
{
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 1999; ++i) ranges += ",0-";
    abusiveRequest(state, "GET /P20111229/html/ HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n");
}
BENCHMARK(BM_ContentService_2000RangesOnTheRadicalIndex)->Unit(benchmark::kMillisecond);

void BM_ContentService_GzipRadicalIndex(benchmark::State& state)
{
    abusiveRequest(state, "GET /P20111229/html/ HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip, deflate, br\r\n\r\n");
}
BENCHMARK(BM_ContentService_GzipRadicalIndex)->Unit(benchmark::kMillisecond);

void BM_ContentService_PlainRadicalIndex(benchmark::State& state)
{
    abusiveRequest(state, "GET /P20111229/html/ HTTP/1.1\r\nHost: x\r\n\r\n");
}
BENCHMARK(BM_ContentService_PlainRadicalIndex)->Unit(benchmark::kMillisecond);

// The first request for a page pays its compression once.
void BM_ContentService_GzipOfANewLargePage(benchmark::State& state)
{
    std::string page = corvane::answerContentRequest({"P20111229/html/", {}}).body;
    std::size_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.replace(0, 8, std::to_string(10000000 + round++));  // a page not seen before
        state.ResumeTiming();
        benchmark::DoNotOptimize(corvane::gzipOnce(page));
    }
    state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ContentService_GzipOfANewLargePage)->Unit(benchmark::kMillisecond);

}  // namespace
