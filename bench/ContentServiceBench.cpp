// The built-in content service under load: the version file, the page every
// start of the program asks for, over keep-alive connections.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "online/ContentService.h"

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

void BM_ContentService_VersionFile(benchmark::State& state)
{
    httplib::Client client("127.0.0.1", benchService().port());
    client.set_keep_alive(true);
    std::int64_t answered = 0;
    for (auto _ : state) {
        httplib::Result result = client.Get("/ver/cname.txt");
        if (!result || result->status != 200) {
            state.SkipWithError("the service did not answer");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
        ++answered;
    }
    state.SetItemsProcessed(answered);
}
BENCHMARK(BM_ContentService_VersionFile)->Threads(2)->UseRealTime()->MinTime(2.0);

}  // namespace
