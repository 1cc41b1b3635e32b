// Lint of the pools the auto modes draw from (data/generation, written by
// tools/generation/make_pools.py): scale, uniqueness, character set, the
// tables know every character, and no stopped character slipped in.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "generation/GenerationTestSupport.h"
#include "generation/GeneratorPools.h"
#include "knowledge/CharacterLookups.h"
#include "text/TextSlices.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// The characters of tools/generation/stop-list.txt (UTF-8, "#" lines are comments), as GBK.
std::set<std::string> stopCharacters()
{
    std::ifstream file(std::string(CORVANE_SOURCE_DIR) + "/tools/generation/stop-list.txt", std::ios::binary);
    std::set<std::string> stopped;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        forEachCharacter(gbk(line), [&](std::string_view character) {
            if (character.size() == 2) stopped.emplace(character);
        });
    }
    return stopped;
}

bool isLevelOneHanzi(std::string_view character)
{
    unsigned char lead = static_cast<unsigned char>(character[0]);
    unsigned char trail = static_cast<unsigned char>(character[1]);
    return character.size() == 2 && lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1 && trail <= 0xFE &&
           !(lead == 0xD7 && trail > 0xF9);
}

// Every character of every entry is a GB2312 level-1 hanzi with a Kangxi count,
// an element and a pinyin, not stopped; no entry stands twice.
void lintPool(const std::vector<std::string_view>& entries, const std::set<std::string>& stopped, const char* pool)
{
    std::set<std::string_view> seen;
    for (std::string_view entry : entries) {
        SCOPED_TRACE(std::string(pool) + " " + utf8(entry));
        EXPECT_TRUE(seen.insert(entry).second) << "listed twice";
        forEachSlice(entry, [&](std::string_view character) {
            EXPECT_TRUE(isLevelOneHanzi(character));
            EXPECT_GT(kangxiStrokes(character), 0);
            EXPECT_NE(utf8(elementOf(character)), "未");
            EXPECT_FALSE(pinyinOf(character).empty());
            EXPECT_EQ(stopped.count(std::string(character)), 0u) << "on the stop list";
        });
    }
}

}  // namespace

TEST(PoolData, PoolsReachTheScaleTheModesPromise)
{
    const GeneratorPools& pools = builtInPools();
    const std::size_t shortChars = splitCharacters(pools.shortNamePool).size();
    const std::size_t longChars = splitCharacters(pools.longNamePool).size();
    const std::size_t words = splitUnits(pools.wordPool).size();
    const std::size_t leads = splitCharacters(pools.leadCharPool).size();
    // Auto mode 1: "more than a million names" with two characters alone.
    EXPECT_GE(shortChars, 1000u);
    EXPECT_GT(shortChars * (shortChars - 1), 1000000u);
    EXPECT_GE(longChars, shortChars);
    // Auto mode 2: "more than half a million names" for every length:
    // pairs (two), a lead character and a word (three), two words (four).
    EXPECT_GT(longChars * longChars, 500000u);
    EXPECT_GT(leads * words, 500000u);
    EXPECT_GT(words * (words - 1), 500000u);
}

TEST(PoolData, EveryCharacterIsKnownAndNoneIsStopped)
{
    const std::set<std::string> stopped = stopCharacters();
    ASSERT_GT(stopped.size(), 100u) << "stop list not found under " << CORVANE_SOURCE_DIR;
    const GeneratorPools& pools = builtInPools();
    lintPool(splitCharacters(pools.shortNamePool), stopped, "shortNamePool");
    lintPool(splitCharacters(pools.longNamePool), stopped, "longNamePool");
    lintPool(splitUnits(pools.wordPool), stopped, "wordPool");
    // The lead characters are the program's fixed list; only the tables must know them.
    lintPool(splitCharacters(pools.leadCharPool), {}, "leadCharPool");
}
