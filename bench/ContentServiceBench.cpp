// The built-in content service under load over keep-alive connections: the
// version file, the page every start of the program asks for, and the
// dictionary page of a character, the page the evaluation window's tabs show.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "content/ContentService.h"

namespace {

// One service for the whole run, shared by the client threads; it stops with the process.
corvane::ContentService& benchService()
{
    static corvane::ContentService* service = [] {
        auto* started = new corvane::ContentService;
        started->start();
        return started;
    }();
    return *service;
}

// Requests per second for one address from each client thread.
void requestRepeatedly(benchmark::State& state, const char* path)
{
    httplib::Client client("127.0.0.1", benchService().port());
    client.set_keep_alive(true);
    std::int64_t answered = 0;
    for (auto _ : state) {
        httplib::Result result = client.Get(path);
        if (!result || result->status != 200) {
            state.SkipWithError("the service did not answer");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
        ++answered;
    }
    state.SetItemsProcessed(answered);
}
void BM_ContentService_VersionFile(benchmark::State& state) { requestRepeatedly(state, "/ver/cname.txt"); }
BENCHMARK(BM_ContentService_VersionFile)->Threads(2)->UseRealTime()->MinTime(2.0);

void BM_ContentService_DictionaryPageRequests(benchmark::State& state)
{
    requestRepeatedly(state, "/P20111229/html3/13280.html");
}
BENCHMARK(BM_ContentService_DictionaryPageRequests)->Threads(2)->UseRealTime()->MinTime(2.0);

}  // namespace
