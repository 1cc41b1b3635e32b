// The name viewer's page builds and the favourites' render and export.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/GbkConversion.h"
#include "text/TextSlices.h"
#include "tools/FavouritesList.h"
#include "tools/NameListPage.h"
#include "tools/ViewerFiles.h"

namespace {

std::vector<std::string> fiftyCharacters()
{
    const std::string text = corvane::utf8ToGbk(
        "美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀");
    std::vector<std::string> characters;
    corvane::forEachSlice(text, [&](std::string_view c) { characters.emplace_back(c); });
    return characters;
}

// The largest result list: every ordered triple of 50 characters, 117,600 bodies.
const std::string& largestResultBodies()
{
    static const std::string bodies = [] {
        const auto c = fiftyCharacters();
        std::string text;
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = 0; j < c.size(); ++j)
                for (std::size_t k = 0; k < c.size(); ++k)
                    if (i != j && j != k && i != k) text += c[i] + c[j] + c[k] + "\r\n";
        return text;
    }();
    return bodies;
}

std::string temporaryDirectory()
{
    static const std::string directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return directory;
}

// A favourites list of 10,000 four-character names.
corvane::FavouritesList tenThousandFavourites()
{
    const auto c = fiftyCharacters();
    corvane::FavouritesList list(temporaryDirectory(), "bench", "list");
    std::string text;
    for (std::size_t n = 0; n < 10000; ++n)
        text += c[n % 50] + c[(n / 50) % 50] + c[(n / 2500) % 50] + c[(n * 7) % 50] + "\r\n";
    std::filesystem::create_directories(list.directory());
    FILE* file = std::fopen(list.path().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return list;
}

void BM_NamePage25(benchmark::State& state)
{
    const std::string& bodies = largestResultBodies();
    const auto page = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        corvane::NamePage built = corvane::buildNamePage(bodies, page);
        benchmark::DoNotOptimize(built.html.data());
    }
    state.counters["pages"] = static_cast<double>(corvane::buildNamePage(bodies, 1).pageCount);
}
BENCHMARK(BM_NamePage25)->Arg(1)->Arg(2352)->Arg(4704)->Unit(benchmark::kMicrosecond);

// A page change as the viewer makes it: build and write namelist.htm.
void BM_NamePage25Written(benchmark::State& state)
{
    const std::string& bodies = largestResultBodies();
    for (auto _ : state) benchmark::DoNotOptimize(corvane::renderNamePage(temporaryDirectory(), bodies, 4704).path);
}
BENCHMARK(BM_NamePage25Written)->Unit(benchmark::kMicrosecond);

// Read the list, build namelist2.htm and write it.
void BM_FavouritesRender10000(benchmark::State& state)
{
    const corvane::FavouritesList list = tenThousandFavourites();
    for (auto _ : state) benchmark::DoNotOptimize(corvane::renderFavouritesPage(list).count);
}
BENCHMARK(BM_FavouritesRender10000)->Unit(benchmark::kMillisecond);

void BM_FavouritesExport10000(benchmark::State& state)
{
    const corvane::FavouritesList list = tenThousandFavourites();
    for (auto _ : state) benchmark::DoNotOptimize(list.exportList(true).written);
}
BENCHMARK(BM_FavouritesExport10000)->Unit(benchmark::kMillisecond);

}  // namespace
