// The content service under the loads it must hold, with real clients on
// 127.0.0.x: latencies are reported as counters (p50_ms, p99_ms, max_ms) with
// the number of requests that got no answer within 5 s (timeouts).
//  - 256 concurrent keep-alive clients on the dictionary page;
//  - 16 clients on the dictionary page while 1,000 slow connections drip-feed
//    their heads;
//  - the server's work for one abusive request (no socket): 2,000 ranges, gzip.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "content/ContentHttp.h"
#include "content/ContentRoutes.h"
#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "content/HttpClients.h"

namespace {

using corvane::testing::HttpConnection;
using Clock = std::chrono::steady_clock;

constexpr const char* kDictionaryPage = "/P20111229/html3/13280.html";

std::string clientAddress(int client, int perAddress, int firstHost)
{
    return "127.0.0." + std::to_string(firstHost + client / perAddress);
}

// One answer before the measurement: the dictionary's tables are built on the
// process's first character page (corvane serve builds them at start), which
// is not the service's answer under load.
void warmUp(int port)
{
    HttpConnection connection(port, "127.0.0.1", 5000);
    connection.get(kDictionaryPage);
}

// `clients` keep-alive connections, driven from one thread with poll() so the
// clients cost little CPU: each asks again as soon as its answer is whole,
// `requests` times.
void measureClients(benchmark::State& state, int port, int clients, int requests, int firstHost)
{
    const std::string request = HttpConnection::request(kDictionaryPage);
    rusage processBefore{}, clientBefore{};
    ::getrusage(RUSAGE_SELF, &processBefore);
    ::getrusage(RUSAGE_THREAD, &clientBefore);
    struct Client {
        std::unique_ptr<HttpConnection> connection;
        Clock::time_point sent;
        int answered = 0;
        bool done = false;
    };
    std::vector<Client> all(static_cast<std::size_t>(clients));
    std::vector<double> latencies;
    int timeouts = 0;
    // Every client connects first, so the first answers do not wait for the later connections.
    for (int i = 0; i < clients; ++i)
        all[i].connection = std::make_unique<HttpConnection>(port, clientAddress(i, 32, firstHost), 5000);
    for (int i = 0; i < clients; ++i) {
        all[i].sent = Clock::now();
        if (!all[i].connection->send(request)) {
            all[i].done = true;
            ++timeouts;
        }
    }
    for (int open = clients - timeouts; open > 0;) {
        std::vector<pollfd> ready;
        std::vector<int> which;
        for (int i = 0; i < clients; ++i)
            if (!all[i].done) {
                ready.push_back({all[i].connection->socket(), POLLIN, 0});
                which.push_back(i);
            }
        if (::poll(ready.data(), ready.size(), 5000) <= 0) {
            timeouts += open;
            break;
        }
        for (std::size_t k = 0; k < ready.size(); ++k) {
            if (!(ready[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Client& client = all[which[k]];
            HttpConnection::Answer answer;
            bool closed = false;
            if (!client.connection->readAvailable(answer, closed)) {
                if (closed) {
                    ++timeouts;
                    client.done = true;
                    --open;
                }
                continue;
            }
            const auto now = Clock::now();
            if (answer.status != 200) ++timeouts;
            latencies.push_back(std::chrono::duration<double, std::milli>(now - client.sent).count());
            if (answer.status != 200 || ++client.answered == requests) {
                client.done = true;
                --open;
                continue;
            }
            client.sent = now;
            client.connection->send(request);
        }
    }
    // The service's CPU: the process's less this client thread's (other threads of the bench idle).
    rusage processAfter{}, clientAfter{};
    ::getrusage(RUSAGE_SELF, &processAfter);
    ::getrusage(RUSAGE_THREAD, &clientAfter);
    auto seconds = [](const rusage& usage) {
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double serviceCpu = (seconds(processAfter) - seconds(processBefore)) - (seconds(clientAfter) - seconds(clientBefore));
    if (!latencies.empty()) state.counters["service_cpu_us_per_request"] = serviceCpu * 1e6 / static_cast<double>(latencies.size());
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()))];
    };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
    state.counters["timeouts"] = timeouts;
    state.counters["requests"] = static_cast<double>(latencies.size());
}

void BM_ContentService_256KeepAliveClients(benchmark::State& state)
{
    corvane::setContentSiteFiles({});
    corvane::testing::allowFileDescriptors(4096);
    corvane::ContentService service;
    service.start();
    warmUp(service.port());
    for (auto _ : state) measureClients(state, service.port(), 256, 40, 2);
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
    warmUp(service.port());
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
