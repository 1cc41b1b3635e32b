#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generation/AutoModes.h"
#include "generation/CombinationMode.h"
#include "generation/ExclusionList.h"

namespace {

// Keeps every row as the window's model would, and answers no question.
class CollectingFrontEnd : public corvane::RunFrontEnd {
public:
    bool ask(const std::string&) override { return false; }
    void rowAdded(corvane::CandidateName&& row) override { rows.push_back(std::move(row)); }
    std::vector<corvane::CandidateName> rows;
};

std::vector<std::string> comboChars(std::size_t count)
{
    // 美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀
    const std::string text =
        "\xC3\xC0\xB4\xEF\xCD\xFE\xBD\xF0\xD3\xFE\xBC\xCE\xD0\xC5\xBF\xB5\xCB\xBC\xEA\xC9\xBB\xAA\xBA\xEA\xB2\xFD\xCC\xA9"
        "\xD2\xDA\xD0\xF1\xC8\xF0\xB7\xE1\xCA\xA2\xD0\xCB\xC2\xA1\xF6\xCE\xD4\xB4\xBA\xE3\xCD\xA8\xCB\xB3\xB0\xB2\xBA\xCD"
        "\xC6\xBD\xBC\xD1\xBF\xAD\xB5\xCF\xBA\xC0\xC8\xF1\xB3\xDB\xCC\xDA\xB7\xC9\xCF\xE8\xD3\xEE\xBA\xBD\xD0\xC7\xB3\xBD"
        "\xB9\xE2\xC3\xF7\xD1\xF4\xB3\xBF\xEA\xD8\xC0\xCA\xBB\xD4\xD2\xAB";
    std::vector<std::string> characters = corvane::extractComboChars(text).characters;
    characters.resize(count);
    return characters;
}

corvane::GenerationRequest benchRequest(int nameLength)
{
    corvane::GenerationRequest request;
    request.regionPrefix = "\xCB\xD5\xD6\xDD";                                          // 苏州
    request.industrySuffix = "\xC8\xED\xBC\xFE\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE";        // 软件有限公司
    request.nameLength = nameLength;
    return request;
}

// A user's list of 200 entries: 150 characters and 50 words, none of them in
// the pools or the combination characters (so the runs keep their rows and the
// figures show only the cost of the test). Level-2 hanzi, built from their codes.
std::vector<std::string> twoHundredExclusions()
{
    std::vector<std::string> entries;
    for (int i = 0; i < 250; ++i) {
        std::string character{static_cast<char>(0xD8 + i / 94), static_cast<char>(0xA1 + i % 94)};
        if (entries.size() < 150) entries.push_back(character);
        else if (i % 2 == 0) entries.push_back(character);
        else entries.back() += character;
    }
    return entries;
}

void runCombination(benchmark::State& state, std::size_t characters, corvane::SeenBodies::Test test,
                    std::vector<std::string> exclusions = {})
{
    const std::vector<std::string> chars = comboChars(characters);
    corvane::GenerationRequest request = benchRequest(3);
    request.exclusions = std::move(exclusions);
    long rows = 0;
    for (auto _ : state) {
        CollectingFrontEnd frontEnd;
        corvane::SeededRandom random(1);
        corvane::GenerationRun run(request, frontEnd, random);
        run.seenBodies = corvane::SeenBodies(test);
        corvane::runCombination(run, chars);
        rows = static_cast<long>(frontEnd.rows.size());
        benchmark::DoNotOptimize(frontEnd.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

// 30 characters, three-character bodies: 24,360 names, repeats tested by the index.
static void BM_Combination30x3(benchmark::State& state) { runCombination(state, 30, corvane::SeenBodies::Test::Indexed); }
BENCHMARK(BM_Combination30x3)->Unit(benchmark::kMillisecond);

// The same run with repeats found by searching the text of accepted bodies.
static void BM_Combination30x3_TextSearch(benchmark::State& state)
{
    runCombination(state, 30, corvane::SeenBodies::Test::TextSearch);
}
BENCHMARK(BM_Combination30x3_TextSearch)->Unit(benchmark::kMillisecond)->Iterations(2);

// The largest run the combination window allows: 50 characters, 117,600 names.
static void BM_Combination50x3(benchmark::State& state) { runCombination(state, 50, corvane::SeenBodies::Test::Indexed); }
BENCHMARK(BM_Combination50x3)->Unit(benchmark::kMillisecond);

// The same with the user's exclusion list holding 200 entries.
static void BM_Combination50x3_Exclusions200(benchmark::State& state)
{
    runCombination(state, 50, corvane::SeenBodies::Test::Indexed, twoHundredExclusions());
}
BENCHMARK(BM_Combination50x3_Exclusions200)->Unit(benchmark::kMillisecond);

namespace {

template <typename Mode>
void runAutoMode(benchmark::State& state, const corvane::GenerationRequest& request, Mode mode)
{
    long rows = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        CollectingFrontEnd frontEnd;
        corvane::SeededRandom random(seed++);
        corvane::GenerationRun run(request, frontEnd, random);
        mode(run);
        rows = static_cast<long>(frontEnd.rows.size());
        benchmark::DoNotOptimize(frontEnd.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

// One click on Generate in auto mode 1: 2000 attempts.
static void BM_AutoOne(benchmark::State& state)
{
    runAutoMode(state, benchRequest(static_cast<int>(state.range(0))), corvane::runAutoOne);
}
BENCHMARK(BM_AutoOne)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// One click in auto mode 2: 450 attempts (two characters) or 300.
static void BM_AutoTwo(benchmark::State& state)
{
    runAutoMode(state, benchRequest(static_cast<int>(state.range(0))), corvane::runAutoTwo);
}
BENCHMARK(BM_AutoTwo)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

namespace {

corvane::GenerationRequest requestWithExclusions(int nameLength)
{
    corvane::GenerationRequest request = benchRequest(nameLength);
    request.exclusions = twoHundredExclusions();
    return request;
}

}  // namespace

// The auto modes with an exclusion list of 200 entries.
static void BM_AutoOne_Exclusions200(benchmark::State& state)
{
    runAutoMode(state, requestWithExclusions(static_cast<int>(state.range(0))), corvane::runAutoOne);
}
BENCHMARK(BM_AutoOne_Exclusions200)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

static void BM_AutoTwo_Exclusions200(benchmark::State& state)
{
    runAutoMode(state, requestWithExclusions(static_cast<int>(state.range(0))), corvane::runAutoTwo);
}
BENCHMARK(BM_AutoTwo_Exclusions200)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The exclusion test alone, over every body of the largest combination run.
static void BM_ExclusionTest200(benchmark::State& state)
{
    const std::vector<std::string> chars = comboChars(50);
    std::vector<std::string> bodies;
    for (const std::string& a : chars)
        for (const std::string& b : chars)
            for (const std::string& c : chars)
                if (a != b && b != c && a != c) bodies.push_back(a + b + c);
    const corvane::ExclusionMatcher matcher(twoHundredExclusions());
    long excluded = 0;
    for (auto _ : state) {
        excluded = 0;
        for (const std::string& body : bodies) excluded += matcher.excludes(body);
        benchmark::DoNotOptimize(excluded);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(bodies.size()));
    state.counters["excluded"] = static_cast<double>(excluded);
}
BENCHMARK(BM_ExclusionTest200)->Unit(benchmark::kMillisecond);
