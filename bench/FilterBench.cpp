// The filter over the largest result list a run makes: 117,600 three-character
// bodies (50 characters combined), one pass per page with the conditions a
// user would tick on it.
#include <benchmark/benchmark.h>

#include <string>

#include "generation/CombinationMode.h"
#include "generation/FilterConditions.h"
#include "platform/GbkConversion.h"

namespace {

class DiscardingFrontEnd : public corvane::RunFrontEnd {
public:
    bool ask(const std::string&) override { return false; }
    void rowAdded(corvane::CandidateName&&) override {}
};

const std::string& largestResultBodies()
{
    static const std::string bodies = [] {
        const std::string text = corvane::utf8ToGbk(
            "美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉天");
        corvane::GenerationRequest request;
        request.nameLength = 3;
        DiscardingFrontEnd frontEnd;
        corvane::SeededRandom random(1);
        corvane::GenerationRun run(request, frontEnd, random);
        corvane::runCombination(run, corvane::extractComboChars(text).characters);
        return run.resultBodies;
    }();
    return bodies;
}

void runFilter(benchmark::State& state, const corvane::FilterSettings& settings)
{
    const std::string& bodies = largestResultBodies();
    std::size_t kept = 0;
    for (auto _ : state) {
        std::string filtered = corvane::applyFilter(bodies, settings, [](int percent) { benchmark::DoNotOptimize(percent); });
        kept = filtered.size() / 8;  // 6 bytes of body + CR LF
        benchmark::DoNotOptimize(filtered);
    }
    state.counters["bodies"] = static_cast<double>(bodies.size() / 8);
    state.counters["kept"] = static_cast<double>(kept);
}

void BM_Filter117600_Elements(benchmark::State& state)
{
    corvane::FilterSettings settings;
    settings.activePage = corvane::FilterPage::Elements;
    settings.positionElements[0] = {true, corvane::utf8ToGbk("金水")};
    settings.positionElements[2] = {true, corvane::utf8ToGbk("木火土")};
    settings.requiredElements = {true, corvane::utf8ToGbk("木")};
    settings.excludedElements = {true, corvane::utf8ToGbk("土")};
    runFilter(state, settings);
}

void BM_Filter117600_Strokes(benchmark::State& state)
{
    corvane::FilterSettings settings;
    settings.activePage = corvane::FilterPage::Strokes;
    settings.strokeKind = corvane::StrokeKind::Kangxi;
    settings.positionStrokeRange[0] = {true, 5, 12};
    settings.positionStrokeRange[1] = {true, 1, 30};
    settings.positionStrokeRange[2] = {true, 1, 30};
    settings.totalStrokeRange = {true, 10, 30};
    runFilter(state, settings);
}

void BM_Filter117600_Pinyin(benchmark::State& state)
{
    corvane::FilterSettings settings;
    settings.activePage = corvane::FilterPage::Pinyin;
    settings.positionPinyin[1] = {true, "DA"};
    settings.containsPinyin = {true, "tian"};
    runFilter(state, settings);
}

void BM_Filter117600_Text(benchmark::State& state)
{
    corvane::FilterSettings settings;
    settings.activePage = corvane::FilterPage::Text;
    settings.requiredText = corvane::utf8ToGbk("达");
    runFilter(state, settings);
}

}  // namespace

BENCHMARK(BM_Filter117600_Elements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter117600_Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter117600_Pinyin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter117600_Text)->Unit(benchmark::kMillisecond);
