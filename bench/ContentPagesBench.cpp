#include <benchmark/benchmark.h>

#include <string>

#include "content/pages/ContentPages.h"
#include "content/pages/DictionaryData.h"
#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"

namespace {

// One character page, as the service builds it for each request (tables already loaded).
void BM_ContentService_DictionaryPage(benchmark::State& state)
{
    const int wang = std::stoi(corvane::dictionaryPageOf(corvane::utf8ToGbk("王")));
    benchmark::DoNotOptimize(corvane::dictionaryCharacterPage(wang));
    for (auto _ : state) {
        auto page = corvane::dictionaryCharacterPage(wang);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ContentService_DictionaryPage);

// Every character page in turn: the mean over all of them, common and rare.
void BM_ContentService_DictionaryPageEach(benchmark::State& state)
{
    const auto& entries = corvane::dictionaryEntries();
    benchmark::DoNotOptimize(corvane::dictionaryCharacterPage(entries.front().page));
    std::size_t next = 0;
    for (auto _ : state) {
        auto page = corvane::dictionaryCharacterPage(entries[next].page);
        next = (next + 1) % entries.size();
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ContentService_DictionaryPageEach);

// One month of the perpetual calendar: lunar days, terms, festivals and 宜/忌 of every day.
void BM_ContentService_CalendarMonth(benchmark::State& state)
{
    const corvane::CalendarDate today{2026, 9, 5};
    benchmark::DoNotOptimize(corvane::calendarMonthPage(2026, 9, today));
    int month = 0;
    for (auto _ : state) {
        auto page = corvane::calendarMonthPage(2026, 1 + month, today);
        month = (month + 1) % 12;
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ContentService_CalendarMonth);

void BM_ContentService_AuspiciousDays(benchmark::State& state)
{
    const corvane::CalendarDate today{2026, 12, 13};
    for (auto _ : state) {
        auto page = corvane::auspiciousDaysPage(today);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ContentService_AuspiciousDays)->Unit(benchmark::kMillisecond);

}  // namespace
