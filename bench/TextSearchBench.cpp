#include <benchmark/benchmark.h>

#include <string>

#include "text/TextOperations.h"

// A 200 kB GBK text searched for a key near its end: the cost of one linear lookup.
static void BM_FindTextLinear(benchmark::State& state)
{
    std::string text;
    while (text.size() < 200000) text += "\xB0\xA1|123\r\n";
    text += "\xC3\xF7|8\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(corvane::findText(text, "\xC3\xF7|"));
}
BENCHMARK(BM_FindTextLinear);
