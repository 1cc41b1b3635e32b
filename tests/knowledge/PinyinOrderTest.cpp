// The pinyin order the result list sorts its texts by.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "knowledge/PinyinOrder.h"
#include "platform/GbkConversion.h"

namespace corvane {
namespace {

TEST(PinyinOrder, SortsByReadingWhereCodeOrdersDiffer)
{
    // Each list is in pinyin order.
    const std::vector<std::vector<const char*>> lists = {
        {"安", "北", "美"},            // Unicode has 北 (U+5317) before 安 (U+5B89)
        {"安", "亟", "美"},            // 亟 (ji) is a level-2 character, after every level-1 one in GBK
        {"丁", "东", "亟", "馨", "一"},  // level 1 and level 2 mixed
        {"美", "美达", "美国", "美国人"},  // a text before its continuations
        {"2", "A", "a", "阿", "左", "東"},  // single bytes first, characters without a reading last
    };
    for (const auto& list : lists) {
        for (std::size_t k = 0; k + 1 < list.size(); ++k) {
            const std::string before = utf8ToGbk(list[k]);
            const std::string after = utf8ToGbk(list[k + 1]);
            EXPECT_LT(comparePinyinOrder(before, after), 0) << list[k] << " before " << list[k + 1];
            EXPECT_GT(comparePinyinOrder(after, before), 0) << list[k + 1] << " after " << list[k];
            EXPECT_EQ(comparePinyinOrder(before, before), 0) << list[k];

            std::vector<std::uint16_t> placesBefore;
            std::vector<std::uint16_t> placesAfter;
            appendPinyinOrder(before, placesBefore);
            appendPinyinOrder(after, placesAfter);
            EXPECT_LT(placesBefore, placesAfter) << list[k] << " before " << list[k + 1];
        }
    }
}

TEST(PinyinOrder, GivesEveryCharacterAPlaceOfItsOwn)
{
    std::set<std::uint16_t> places;
    for (unsigned byte = 0; byte < 0x80; ++byte) places.insert(pinyinOrderOf(std::string(1, static_cast<char>(byte))));
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            places.insert(pinyinOrderOf(std::string{static_cast<char>(lead), static_cast<char>(trail)}));
    EXPECT_EQ(places.size(), 0x80u + 126u * 191u);
}

}  // namespace
}  // namespace corvane
