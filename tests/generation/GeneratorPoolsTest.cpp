#include <gtest/gtest.h>

#include <set>

#include "generation/GeneratorPools.h"
#include "generation/GenerationTestSupport.h"
#include "knowledge/CharacterLookups.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Every entry is a GB2312 hanzi that the tables know, and no entry stands twice.
void expectKnownDistinctEntries(const std::vector<std::string_view>& entries, const char* pool)
{
    std::set<std::string_view> seen;
    for (std::string_view entry : entries) {
        SCOPED_TRACE(std::string(pool) + " " + utf8(entry));
        EXPECT_TRUE(seen.insert(entry).second) << "listed twice";
        for (std::size_t i = 0; i < entry.size(); i += 2) {
            std::string_view character = entry.substr(i, 2);
            EXPECT_GT(simplifiedStrokes(character), 0);
            EXPECT_GT(kangxiStrokes(character), 0);
            EXPECT_NE(utf8(elementOf(character)), "未");
        }
    }
}

}  // namespace

TEST(GeneratorPools, ShipWithBrandCharactersAndWords)
{
    const GeneratorPools& pools = builtInPools();
    EXPECT_EQ(utf8(pools.leadCharPool),
              "梦邦酷福东圣同利吉凯美瑞星泽千胜科龙兰博正惠嘉联悦奥维中风云德月天通万真欧达元亚信羽飞宝彩尚富高盛百汇华海世"
              "迈新冠远泰顺茂润亿启凡康智金银微爱振耀苏贝优蓝雷双玉创清精大白全速水时缘花铁");
    ASSERT_EQ(pools.shortNamePool.size() % 2, 0u);
    ASSERT_EQ(pools.longNamePool.size() % 2, 0u);
    ASSERT_EQ(pools.wordPool.size() % 4, 0u);

    auto shortChars = splitCharacters(pools.shortNamePool);
    auto longChars = splitCharacters(pools.longNamePool);
    auto words = splitUnits(pools.wordPool);
    // The scale of the mode descriptions: over a million single-character names,
    // over half a million four-character word names.
    EXPECT_GE(shortChars.size(), 100u);
    EXPECT_GT(longChars.size() * (longChars.size() - 1) * (longChars.size() - 2), 1000000u);
    EXPECT_GE(words.size(), 750u);
    EXPECT_GT(words.size() * (words.size() - 1), 500000u);

    expectKnownDistinctEntries(shortChars, "shortNamePool");
    expectKnownDistinctEntries(longChars, "longNamePool");
    expectKnownDistinctEntries(words, "wordPool");
    expectKnownDistinctEntries(splitCharacters(pools.leadCharPool), "leadCharPool");
}

TEST(GeneratorPools, SplittingIgnoresATrailingPart)
{
    EXPECT_EQ(splitCharacters("\xC3\xC0\xB4\xEF\xC3").size(), 2u);
    EXPECT_EQ(splitUnits("\xC3\xC0\xB4\xEF\xC3\xC0").size(), 1u);
    EXPECT_TRUE(splitUnits("").empty());
}
