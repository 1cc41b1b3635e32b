#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "classics/ClassicLines.h"
#include "generation/ClassicsMode.h"
#include "platform/GbkConversion.h"

namespace {

class CollectingFrontEnd : public corvane::RunFrontEnd {
public:
    bool ask(const std::string&) override { return false; }
    void rowAdded(corvane::CandidateName&& row) override { rows.push_back(std::move(row)); }
    std::vector<corvane::CandidateName> rows;
};

// One classics run of 2,000 rows over every work (the lines parsed before, as
// after the first run of a session); with a fixed character the lines come from the index.
void BM_ClassicsRun(benchmark::State& state)
{
    const corvane::ClassicLines& lines = corvane::ClassicLines::builtIn();
    const bool fixed = state.range(1) != 0;
    if (fixed) lines.linesHolding(corvane::utf8ToGbk("明"));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        CollectingFrontEnd frontEnd;
        corvane::SeededRandom random(seed++);
        corvane::GenerationRequest request;
        request.regionPrefix = corvane::utf8ToGbk("苏州");
        request.industrySuffix = corvane::utf8ToGbk("软件有限公司");
        request.nameLength = static_cast<int>(state.range(0));
        if (fixed) request.fixedChars[0] = corvane::utf8ToGbk("明");
        corvane::GenerationRun run(request, frontEnd, random);
        corvane::runClassics(run, lines);
        state.counters["rows"] = static_cast<double>(frontEnd.rows.size());
        benchmark::DoNotOptimize(frontEnd.rows.data());
    }
}
BENCHMARK(BM_ClassicsRun)->ArgNames({"length", "fixed"})->Args({2, 0})->Args({3, 0})->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

// The first use in a session: the embedded lines parsed, then the index of
// the characters built (measured on tables of their own, so each iteration starts cold).
void BM_ClassicsFirstUse(benchmark::State& state)
{
    const corvane::ClassicLines& builtIn = corvane::ClassicLines::builtIn();
    std::array<std::string_view, corvane::kClassicWorkCount> texts;
    for (std::size_t w = 0; w < texts.size(); ++w) {
        auto work = static_cast<corvane::ClassicWork>(w);
        // The embedded text of a work, from the "@" of its first piece to its last line.
        const char* start = builtIn.line(builtIn.workBegin(work)).title.data() - 1;
        std::string_view last = builtIn.line(builtIn.workEnd(work) - 1).text;
        texts[w] = std::string_view(start, static_cast<std::size_t>(last.data() + last.size() - start));
    }
    const bool withIndex = state.range(0) != 0;
    for (auto _ : state) {
        corvane::ClassicLines lines(texts);
        if (withIndex) benchmark::DoNotOptimize(lines.linesHolding(corvane::utf8ToGbk("明")).size());
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_ClassicsFirstUse)->ArgName("index")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
