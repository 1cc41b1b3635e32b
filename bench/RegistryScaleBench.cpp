// The duplicate-name query at national scale: eight clients at once asking
// two-character keys, against the registry in PostgreSQL (ten million names)
// and, beside it, the in-memory registry of a file (a million names). Reported
// as the p50 and p99 of one query's time over every client's queries.
//
// Long to prepare, so it needs its registries named and is skipped otherwise:
//   python3 tools/registry/make_registry.py --names 10000000 > names.txt
//   corvane registry import names.txt --to postgresql://…   (names and their postings)
//   head -1000000 names.txt > names-1m.txt
//   export CORVANE_BENCH_POSTGRES=postgresql://… CORVANE_BENCH_REGISTRY_FILE=names-1m.txt
//   corvane-bench --benchmark_filter=RegistryScale

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "generation/GeneratorPools.h"
#include "content/PostgresRegistry.h"
#include "content/RegistryFileLoad.h"

namespace {

constexpr int kClients = 8;
constexpr int kQueriesPerClient = 400;

// Keys a user types: two-character words and pairs of the characters names are made of.
std::vector<std::string> makeTwoCharacterKeys(unsigned seed)
{
    const corvane::GeneratorPools& pools = corvane::builtInPools();
    const auto characters = corvane::splitCharacters(pools.longNamePool);
    const auto words = corvane::splitUnits(pools.wordPool);
    std::mt19937 random(seed);
    std::vector<std::string> made;
    for (int i = 0; i < 4000; ++i) {
        if (i % 2 == 0) made.emplace_back(words[random() % words.size()]);
        else made.push_back(std::string(characters[random() % characters.size()]) +
                            std::string(characters[random() % characters.size()]));
    }
    return made;
}

const std::vector<std::string>& twoCharacterKeys()
{
    static const std::vector<std::string> keys = makeTwoCharacterKeys(7);
    return keys;
}

// Longer keys: two of the above (four characters), or one and a character.
const std::vector<std::string>& longerKeys()
{
    static const std::vector<std::string> keys = [] {
        const std::vector<std::string> pairs = makeTwoCharacterKeys(13);
        std::vector<std::string> made;
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
            made.push_back(i % 4 == 0 ? pairs[i] + pairs[i + 1] : pairs[i] + pairs[i + 1].substr(0, 2));
        return made;
    }();
    return keys;
}

// A service's connections live for hours: each one's first statements (the
// server backend filling its catalog caches, a few milliseconds each) are
// spent before measuring, with keys other than the measured ones.
void warmUp(const corvane::RegistryBackend& registry)
{
    const std::vector<std::string> keys = makeTwoCharacterKeys(11);
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&, client] {
            for (int i = 0; i < 20; ++i) registry.lookup(keys[static_cast<std::size_t>(client * 20 + i)], 200);
        });
    }
    for (std::thread& client : clients) client.join();
}

// Every client's query times, gathered when the clients are done.
struct Latencies {
    std::mutex mutex;
    std::vector<double> milliseconds;
    std::atomic<int> clientsDone{0};
    std::atomic<int> failures{0};
};

void runClients(benchmark::State& state, const corvane::RegistryBackend& registry, Latencies& latencies,
                const std::vector<std::string>& keys = twoCharacterKeys())
{
    std::vector<double> mine;
    std::size_t next = static_cast<std::size_t>(state.thread_index()) * 997;
    for (auto _ : state) {
        const std::string& key = keys[next++ % keys.size()];
        const auto start = std::chrono::steady_clock::now();
        const corvane::RegistryLookup found = registry.lookup(key, 200);
        mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (found.outcome != corvane::RegistryOutcome::Searched) ++latencies.failures;
        benchmark::DoNotOptimize(found);
    }
    {
        std::lock_guard<std::mutex> lock(latencies.mutex);
        latencies.milliseconds.insert(latencies.milliseconds.end(), mine.begin(), mine.end());
    }
    ++latencies.clientsDone;
    if (state.thread_index() != 0) return;
    while (latencies.clientsDone.load() < state.threads()) std::this_thread::yield();
    std::vector<double> all = latencies.milliseconds;
    std::sort(all.begin(), all.end());
    const auto at = [&](double share) { return all[std::min(all.size() - 1, static_cast<std::size_t>(share * all.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["unanswered"] = latencies.failures.load();
}

// The registry in the database, opened once for the benchmarks that use it.
corvane::PostgresRegistry* postgresRegistry(benchmark::State& state)
{
    const char* address = std::getenv("CORVANE_BENCH_POSTGRES");
    if (!address) {
        state.SkipWithError("set CORVANE_BENCH_POSTGRES to a database filled by corvane registry import");
        return nullptr;
    }
    static std::unique_ptr<corvane::PostgresRegistry> registry;
    static std::once_flag opened;
    std::call_once(opened, [&] {
        // The service's own pool (three connections): clients beyond them wait
        // for one, as they do in `corvane serve`. (One connection per client
        // lets eight statements share two cores and stretches the slowest.)
        registry = std::make_unique<corvane::PostgresRegistry>(address, corvane::PostgresRegistryOptions{});
        registry->waitForFirstAttempt(std::chrono::minutes(2));
        warmUp(*registry);
    });
    return registry.get();
}

void BM_RegistryScale_PostgresTwoCharacterKey(benchmark::State& state)
{
    corvane::PostgresRegistry* registry = postgresRegistry(state);
    if (!registry) return;
    static Latencies latencies;
    runClients(state, *registry, latencies);
    if (state.thread_index() == 0) state.counters["names"] = static_cast<double>(registry->nameCount().value_or(0));
}
BENCHMARK(BM_RegistryScale_PostgresTwoCharacterKey)->Threads(kClients)->Iterations(kQueriesPerClient)->UseRealTime();

void BM_RegistryScale_PostgresLongerKey(benchmark::State& state)
{
    corvane::PostgresRegistry* registry = postgresRegistry(state);
    if (!registry) return;
    static Latencies latencies;
    runClients(state, *registry, latencies, longerKeys());
}
BENCHMARK(BM_RegistryScale_PostgresLongerKey)->Threads(kClients)->Iterations(kQueriesPerClient)->UseRealTime();

void BM_RegistryScale_InMemoryTwoCharacterKey(benchmark::State& state)
{
    const char* file = std::getenv("CORVANE_BENCH_REGISTRY_FILE");
    if (!file) {
        state.SkipWithError("set CORVANE_BENCH_REGISTRY_FILE to a registry file (make_registry.py --names 1000000)");
        return;
    }
    static std::once_flag loaded;
    static std::unique_ptr<corvane::CompanyRegistry> registry;
    static Latencies latencies;
    std::call_once(loaded, [&] { registry = corvane::loadCompanyRegistry(file).registry; });
    if (!registry) {
        state.SkipWithError("the registry file could not be loaded");
        return;
    }
    runClients(state, *registry, latencies);
    if (state.thread_index() == 0) state.counters["names"] = static_cast<double>(registry->size());
}
BENCHMARK(BM_RegistryScale_InMemoryTwoCharacterKey)->Threads(kClients)->Iterations(kQueriesPerClient)->UseRealTime();

}  // namespace
