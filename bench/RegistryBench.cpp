// The company registry at the size a duplicate-name query service holds: a
// million names made by the program's own auto modes, with region prefixes and
// industry suffixes. The file is made once (in a child process, so the loading
// benchmark's peak memory is its own) and kept in the temporary folder.
// Beside it, the worst files the size limit admits, each loaded in a child
// process of its own to measure the memory a load takes at its peak.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/CompanyRegistry.h"
#include "content/DuplicateQueryAnswer.h"
#include "content/RegistryFileLoad.h"
#include "generation/AutoModes.h"
#include "platform/GbkConversion.h"
#include "registration/RegistrationWords.h"

namespace {

constexpr std::size_t kRegistryNames = 1'000'000;

class DiscardingFrontEnd : public corvane::RunFrontEnd {
public:
    bool ask(const std::string&) override { return false; }
    void rowAdded(corvane::CandidateName&&) override {}
};

std::filesystem::path registryPath()
{
    return std::filesystem::temp_directory_path() / "corvane-bench-registry-1m-v1.txt";
}

// One name a line, UTF-8 as a registry file from another system would be.
void writeRegistryFile(const std::filesystem::path& path)
{
    const std::vector<std::string>& prefixes = corvane::registration::registrationWords().prefixDivisions;
    std::vector<std::string> suffixes;
    for (const char* suffix : {"软件有限公司", "科技有限公司", "贸易有限公司", "商贸有限责任公司", "餐饮管理有限公司",
                               "建筑工程有限公司", "信息技术股份有限公司", "投资管理中心（有限合伙）", "文化传媒有限公司",
                               "电子商务有限公司", "物流有限公司", "食品有限公司", "服装店", "机械设备有限公司"}) {
        suffixes.push_back(corvane::utf8ToGbk(suffix));
    }
    std::unordered_set<std::string> seen;
    seen.reserve(kRegistryNames);
    std::string text;
    for (std::uint64_t runNumber = 0; seen.size() < kRegistryNames; ++runNumber) {
        corvane::GenerationRequest request;
        request.regionPrefix = prefixes[runNumber % prefixes.size()];
        request.industrySuffix = suffixes[(runNumber / prefixes.size() + runNumber) % suffixes.size()];
        request.nameLength = 3 + static_cast<int>(runNumber % 2);
        request.mode = runNumber % 3 == 0 ? corvane::GenerationMode::AutoTwo : corvane::GenerationMode::AutoOne;
        DiscardingFrontEnd frontEnd;
        corvane::SeededRandom random(runNumber + 1);
        corvane::GenerationRun run(request, frontEnd, random);
        if (request.mode == corvane::GenerationMode::AutoTwo) corvane::runAutoTwo(run);
        else corvane::runAutoOne(run);
        std::size_t start = 0;
        while (start < run.listNames.size() && seen.size() < kRegistryNames) {
            std::size_t end = run.listNames.find("\r\n", start);
            std::string name = run.listNames.substr(start, end - start);
            start = end + 2;
            if (seen.insert(name).second) text.append(name).append("\n");
        }
    }
    const std::filesystem::path partial = path.string() + ".part";
    std::ofstream(partial, std::ios::binary) << corvane::gbkToUtf8(text);
    std::filesystem::rename(partial, path);
}

const std::filesystem::path& registryFile()
{
    static const std::filesystem::path path = [] {
        std::filesystem::path file = registryPath();
        if (!std::filesystem::exists(file)) {
            const pid_t child = fork();
            if (child == 0) {
                writeRegistryFile(file);
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
        }
        return file;
    }();
    return path;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

const corvane::CompanyRegistry& sharedRegistry()
{
    static const auto* registry = corvane::loadCompanyRegistry(registryFile()).registry.release();
    return *registry;
}

// Keys as people type them: parts of registered names (a body, one character,
// a whole name), common words, and pairs of characters that may match nothing.
std::vector<std::string> queryKeys(const corvane::CompanyRegistry& registry)
{
    std::mt19937_64 random(42);
    auto characters = [](std::string_view name) {
        std::vector<std::string_view> list;
        for (std::size_t i = 0; i < name.size(); i += static_cast<unsigned char>(name[i]) >= 0x80 ? 2 : 1) {
            list.push_back(name.substr(i, static_cast<unsigned char>(name[i]) >= 0x80 ? 2 : 1));
        }
        return list;
    };
    std::vector<std::string> keys;
    for (const char* word : {"有限公司", "科技", "美达", "软件有限公司", "华", "北京", "苏州岚汐", "中心"}) {
        keys.push_back(corvane::utf8ToGbk(word));
    }
    while (keys.size() < 2000) {
        const std::string_view name = registry.name(random() % registry.size());
        const std::vector<std::string_view> chars = characters(name);
        const std::size_t length = 1 + random() % 4;
        const std::size_t start = random() % (chars.size() - std::min(chars.size() - 1, length - 1));
        std::string key;
        switch (random() % 5) {
        case 0: key = std::string(chars[random() % chars.size()]); break;
        case 1: key = std::string(name); break;
        case 2: {
            const std::string_view other = registry.name(random() % registry.size());
            key = std::string(chars[random() % chars.size()]) + std::string(characters(other)[random() % characters(other).size()]);
            break;
        }
        default:
            for (std::size_t k = start; k < start + length && k < chars.size(); ++k) key += chars[k];
        }
        keys.push_back(key);
    }
    return keys;
}

void reportLatencies(benchmark::State& state, std::vector<double>& microseconds)
{
    std::sort(microseconds.begin(), microseconds.end());
    auto at = [&](double share) { return microseconds[static_cast<std::size_t>(share * (microseconds.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = microseconds.back();
}

}  // namespace

// Reading, decoding (UTF-8) and indexing a million names. Aim: 3 s, 300 MB.
static void BM_Registry1M_Load(benchmark::State& state)
{
    const std::filesystem::path& file = registryFile();
    const double before = residentMegabytes();
    double held = 0, indexBytes = 0;
    std::size_t names = 0;
    for (auto _ : state) {
        corvane::RegistryLoadResult loaded = corvane::loadCompanyRegistry(file);
        if (!loaded.registry) {
            state.SkipWithError("the registry file was not loaded");
            return;
        }
        names = loaded.registry->size();
        held = residentMegabytes() - before;
        indexBytes = static_cast<double>(loaded.registry->memoryBytes());
        benchmark::DoNotOptimize(loaded.registry.get());
    }
    state.counters["names"] = static_cast<double>(names);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["registry_MB"] = indexBytes / (1 << 20);
    state.counters["held_rss_MB"] = held;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_Registry1M_Load)->Unit(benchmark::kMillisecond)->Iterations(3);

// One query of the registry: the matching names, at most 200. Aim: 5 ms at the 99th percentile.
static void BM_Registry1M_Query(benchmark::State& state)
{
    const corvane::CompanyRegistry& registry = sharedRegistry();
    const std::vector<std::string> keys = queryKeys(registry);
    std::vector<double> microseconds;
    std::size_t k = 0, matched = 0;
    for (auto _ : state) {
        const std::string& key = keys[k++ % keys.size()];
        const auto start = std::chrono::steady_clock::now();
        const auto matches = registry.query(key);
        const auto end = std::chrono::steady_clock::now();
        matched += matches.names.size();
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        benchmark::DoNotOptimize(matches.names.data());
    }
    reportLatencies(state, microseconds);
    state.counters["matches_per_query"] = static_cast<double>(matched) / static_cast<double>(microseconds.size());
}
BENCHMARK(BM_Registry1M_Query)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The whole answer of the service: the query and the registration check of the key.
static void BM_Registry1M_Answer(benchmark::State& state)
{
    const corvane::CompanyRegistry& registry = sharedRegistry();
    const std::vector<std::string> keys = queryKeys(registry);
    std::vector<double> microseconds;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = corvane::duplicateQueryAnswer(&registry, keys[k++ % keys.size()]);
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(answer.data());
    }
    reportLatencies(state, microseconds);
}
BENCHMARK(BM_Registry1M_Answer)->Unit(benchmark::kMicrosecond)->Iterations(5000);

namespace {

// Files just under the size limit that cost the most to index: lines of random
// characters just short of the longest name (every pair new), and short lines
// (as many names as the limit admits).
enum class WorstFile { GbkLongLines, Utf8LongLines, AsciiLongLines, ShortLines };

std::filesystem::path worstFilePath(WorstFile kind)
{
    static const char* const names[] = {"gbk-long", "utf8-long", "ascii-long", "short"};
    return std::filesystem::temp_directory_path() /
           ("corvane-bench-registry-worst-" + std::string(names[static_cast<int>(kind)]) + "-v1.txt");
}

void writeWorstFile(WorstFile kind, const std::filesystem::path& path)
{
    std::mt19937_64 random(7);
    const auto hanzi = [&] {  // a GB 2312 hanzi, as GBK
        std::string character(2, '\0');
        character[0] = static_cast<char>(0xB0 + random() % 40);
        character[1] = static_cast<char>(0xA1 + random() % 94);
        return character;
    };
    const std::size_t limit = corvane::CompanyRegistry::kMaxFileBytes - 4096;
    std::string text;
    text.reserve(limit + 1024);
    while (true) {
        std::string line;
        switch (kind) {
        case WorstFile::GbkLongLines:
        case WorstFile::Utf8LongLines:
            while (line.size() + 2 <= corvane::CompanyRegistry::kMaxNameBytes) line += hanzi();
            if (kind == WorstFile::Utf8LongLines) line = corvane::gbkToUtf8(line);
            break;
        case WorstFile::AsciiLongLines:
            while (line.size() < corvane::CompanyRegistry::kMaxNameBytes) line += static_cast<char>(0x21 + random() % 94);
            break;
        case WorstFile::ShortLines: line = hanzi() + hanzi(); break;
        }
        if (text.size() + line.size() + 1 > limit) break;
        text.append(line).append("\n");
    }
    const std::filesystem::path partial = path.string() + ".part";
    std::ofstream(partial, std::ios::binary) << text;
    std::filesystem::rename(partial, path);
}

long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return 0;
}

struct ChildLoad {
    double seconds = 0;
    double cpuSeconds = 0;     // user and system time of the child: the machine may be busy
    double peakMegabytes = 0;  // what the load added to the process at its peak
    double names = 0;
    bool loaded = false;
};

// Loads the file in a child process and reports its time and peak memory.
ChildLoad loadInAChild(const std::filesystem::path& file)
{
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        const long before = statusKilobytes("VmRSS:");
        const corvane::RegistryLoadResult loaded = corvane::loadCompanyRegistry(file);
        const double report[2] = {static_cast<double>(statusKilobytes("VmHWM:") - before) / 1024,
                                  loaded.registry ? static_cast<double>(loaded.registry->size()) : -1.0};
        if (::write(ends[1], report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(1);
        _exit(0);
    }
    ::close(ends[1]);
    double report[2] = {0, -1};
    const bool read = ::read(ends[0], report, sizeof report) == static_cast<ssize_t>(sizeof report);
    ::close(ends[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ChildLoad result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.peakMegabytes = report[0];
    result.names = report[1];
    result.loaded = read && report[1] >= 0;
    return result;
}

void reportChildLoad(benchmark::State& state, const std::filesystem::path& file)
{
    ChildLoad load;
    for (auto _ : state) {
        load = loadInAChild(file);
        if (!load.loaded) {
            state.SkipWithError("the registry file was not loaded");
            return;
        }
        state.SetIterationTime(load.seconds);
    }
    state.counters["names"] = load.names;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["load_peak_MB"] = load.peakMegabytes;
    state.counters["load_cpu_s"] = load.cpuSeconds;
}

}  // namespace

// Peak memory and time of loading a million names, in a process of its own. Aim: 3 s, 300 MB.
static void BM_Registry1M_LoadPeak(benchmark::State& state) { reportChildLoad(state, registryFile()); }
BENCHMARK(BM_Registry1M_LoadPeak)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The worst files the size limit admits: the bound of CompanyRegistry.h.
static void BM_RegistryWorstFile_LoadPeak(benchmark::State& state)
{
    const auto kind = static_cast<WorstFile>(state.range(0));
    static const char* const labels[] = {"GBK lines of 150 random hanzi", "UTF-8 lines of 150 random hanzi",
                                         "lines of 300 random ASCII", "lines of 2 random hanzi"};
    state.SetLabel(labels[state.range(0)]);
    const std::filesystem::path file = worstFilePath(kind);
    if (!std::filesystem::exists(file)) writeWorstFile(kind, file);
    reportChildLoad(state, file);
}
BENCHMARK(BM_RegistryWorstFile_LoadPeak)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
