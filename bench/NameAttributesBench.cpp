#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"
#include "support/LiteralCharacterRules.h"

namespace {

// Three-character bodies as generation draws them: characters common in
// company names, mixed so every Kangxi source and the elements are reached.
std::vector<std::string> sampleBodies()
{
    const std::string pool = corvane::utf8ToGbk(
        "健柏金傲煜明星科技海天地华信达鑫源宏盛恒泰瑞丰轩泽荣鹏松博创新智联合诚德润祥云龙凯嘉辉祥腾飞"
        "尚东方锦程远航悦佳宇晟昊钧铭哎尸斥峰岚涛浩淼炎焱垚森林");
    const std::size_t count = pool.size() / 2;
    std::vector<std::string> bodies;
    unsigned state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % count;
    };
    for (int i = 0; i < 512; ++i) {
        std::string body;
        for (int k = 0; k < 3; ++k) body += pool.substr(2 * next(), 2);
        bodies.push_back(body);
    }
    return bodies;
}

const std::vector<std::string>& bodies()
{
    static const std::vector<std::string> all = sampleBodies();
    return all;
}

void BM_NameAttributes_Indexed(benchmark::State& state)
{
    corvane::nameAttributes(bodies()[0]);  // the indexes are built once, before timing
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::nameAttributes(bodies()[i]));
        i = (i + 1) % bodies().size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameAttributes_Indexed);

// The same with stroke corrections published: they are looked up before every table.
void BM_NameAttributes_IndexedWithCorrections(benchmark::State& state)
{
    corvane::publishStrokeOverrideText(corvane::utf8ToGbk("张-11/健-12/鑫-24/轩-10/明-8/星-9/海-11/东-8/宏-7/博-12/"));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::nameAttributes(bodies()[i]));
        i = (i + 1) % bodies().size();
    }
    state.SetItemsProcessed(state.iterations());
    corvane::publishStrokeOverrideText({});
}
BENCHMARK(BM_NameAttributes_IndexedWithCorrections);

void BM_NameAttributes_Literal(benchmark::State& state)
{
    const corvane::testing::LiteralCharacterRules literal;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(literal.nameAttributes(bodies()[i]));
        i = (i + 1) % bodies().size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameAttributes_Literal);

}  // namespace
