#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/FilterConditions.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

bool passes(std::string_view utf8Body, const FilterSettings& settings) { return bodyPassesFilter(gbk(utf8Body), settings); }

// Bodies (UTF-8) as the list holds them: each followed by CR LF.
std::string bodyLines(const std::vector<std::string>& bodies)
{
    std::string lines;
    for (const std::string& body : bodies) lines += gbk(body) + "\r\n";
    return lines;
}

FilterSettings onPage(FilterPage page)
{
    FilterSettings settings;
    settings.activePage = page;
    return settings;
}

}  // namespace

// 达 fire 6/16 da · 书 metal 4/10 shu · 水 water 4/4 shui · 天 fire 4/4 tian · 田 fire 5/5 tian
// 电 fire 5/13 dian · 金 metal 8 jin · 木 wood 4 mu · 土 earth 3 tu · 美 water 9 mei

TEST(FilterConditions, OnlyTheConditionsOfTheShownPageApply)
{
    // Every page holds a condition that drops 达天; only the shown one counts.
    FilterSettings settings;
    settings.excludedElements = {true, gbk("火")};
    settings.totalStrokeRange = {true, 1, 5};
    settings.containsPinyin = {true, "shui"};
    settings.requiredText = gbk("水");
    for (FilterPage shown : {FilterPage::Elements, FilterPage::Strokes, FilterPage::Pinyin, FilterPage::Text}) {
        settings.activePage = shown;
        EXPECT_FALSE(passes("达天", settings)) << static_cast<int>(shown);
        // A page without conditions of its own keeps the body, whatever the other pages say.
        FilterSettings quiet = onPage(shown);
        quiet.excludedElements = shown == FilterPage::Elements ? ElementCondition{} : settings.excludedElements;
        quiet.totalStrokeRange = shown == FilterPage::Strokes ? StrokeRange{false, 1, 60} : settings.totalStrokeRange;
        quiet.containsPinyin = shown == FilterPage::Pinyin ? PinyinCondition{} : settings.containsPinyin;
        quiet.requiredText = shown == FilterPage::Text ? gbk("达") : settings.requiredText;
        EXPECT_TRUE(passes("达天", quiet)) << static_cast<int>(shown);
    }
}

TEST(FilterConditions, ElementsByPositionRequiredAndExcluded)
{
    FilterSettings position = onPage(FilterPage::Elements);
    position.positionElements[0] = {true, gbk("金水")};
    EXPECT_TRUE(passes("水达", position));
    EXPECT_TRUE(passes("金达", position));
    EXPECT_FALSE(passes("达水", position));
    EXPECT_FALSE(passes("〇水", position)) << "未 is in no set";

    // A ticked position without elements imposes nothing; a position the body lacks is not tested.
    FilterSettings lenient = onPage(FilterPage::Elements);
    lenient.positionElements[0] = {true, ""};
    lenient.positionElements[2] = {true, gbk("土")};
    EXPECT_TRUE(passes("达天", lenient));
    EXPECT_FALSE(passes("达天水", lenient));
    EXPECT_TRUE(passes("达天土", lenient));

    // 金 and 水 both present, possibly in different characters.
    FilterSettings required = onPage(FilterPage::Elements);
    required.requiredElements = {true, gbk("金水")};
    EXPECT_TRUE(passes("书天水", required));
    EXPECT_FALSE(passes("书天", required));
    EXPECT_FALSE(passes("", required));
    required.requiredElements.enabled = false;
    EXPECT_TRUE(passes("书天", required)) << "an unticked row imposes nothing";

    FilterSettings excluded = onPage(FilterPage::Elements);
    excluded.excludedElements = {true, gbk("火")};
    EXPECT_FALSE(passes("水木天", excluded));
    EXPECT_TRUE(passes("水木金", excluded));
    EXPECT_TRUE(passes("", excluded));
}

TEST(FilterConditions, StrokeRangesAreInclusiveAndFollowTheStrokeKind)
{
    FilterSettings settings = onPage(FilterPage::Strokes);
    settings.positionStrokeRange[0] = {true, 6, 6};
    EXPECT_TRUE(passes("达", settings));    // 6 simplified
    settings.positionStrokeRange[0] = {true, 7, 30};
    EXPECT_FALSE(passes("达", settings));
    settings.positionStrokeRange[0] = {true, 1, 5};
    EXPECT_FALSE(passes("达", settings));

    // The kind switches every test of the page, the total included: 达 is 16 in Kangxi.
    settings.strokeKind = StrokeKind::Kangxi;
    settings.positionStrokeRange[0] = {true, 16, 16};
    settings.totalStrokeRange = {true, 20, 20};
    EXPECT_TRUE(passes("达天", settings));   // 16 + 4
    settings.totalStrokeRange = {true, 21, 60};
    EXPECT_FALSE(passes("达天", settings));
    settings.strokeKind = StrokeKind::Simplified;
    settings.positionStrokeRange[0] = {true, 6, 6};
    settings.totalStrokeRange = {true, 10, 10};
    EXPECT_TRUE(passes("达天", settings));   // 6 + 4

    // The default ranges drop only what lies outside them; an unknown character (-1 / 0) fails from 1.
    FilterSettings defaults = onPage(FilterPage::Strokes);
    defaults.totalStrokeRange.enabled = true;
    for (StrokeRange& range : defaults.positionStrokeRange) range = {true, 1, 30};
    EXPECT_TRUE(passes("美美美", defaults));
    EXPECT_FALSE(passes("〇美", defaults));
    defaults.positionStrokeRange = {};
    EXPECT_FALSE(passes("鑫鑫鑫鑫鑫", defaults)) << "5 x 24 strokes exceed 60";
    defaults.strokeKind = StrokeKind::Kangxi;
    defaults.positionStrokeRange[0] = {true, 1, 30};
    EXPECT_FALSE(passes("〇美", defaults));
}

TEST(FilterConditions, PinyinComparesWholeToneslessReadings)
{
    FilterSettings settings = onPage(FilterPage::Pinyin);
    settings.positionPinyin[0] = {true, "shui"};
    EXPECT_TRUE(passes("水天", settings));
    settings.positionPinyin[0].text = "SHUI";
    EXPECT_TRUE(passes("水天", settings)) << "typed text is lower-cased";
    settings.positionPinyin[0].text = "shu";
    EXPECT_FALSE(passes("水天", settings));
    EXPECT_TRUE(passes("书天", settings));
    settings.positionPinyin[0].text = "";
    EXPECT_FALSE(passes("书天", settings));
    EXPECT_TRUE(passes("〇天", settings)) << "an empty box accepts only characters without pinyin";
    EXPECT_TRUE(passes("", settings));

    FilterSettings contains = onPage(FilterPage::Pinyin);
    contains.containsPinyin = {true, "tian"};
    EXPECT_TRUE(passes("美达田", contains));
    EXPECT_TRUE(passes("天", contains));
    EXPECT_FALSE(passes("美达电", contains));
    contains.containsPinyin.text = "ian";
    EXPECT_FALSE(passes("美达田", contains)) << "each reading stands between | marks";
    // Text holding the marks may span two readings, as the joined readings are searched.
    contains.containsPinyin.text = "mei|da";
    EXPECT_TRUE(passes("美达田", contains));
    EXPECT_FALSE(passes("达美", contains));
}

TEST(FilterConditions, TextIsSearchedByCharacters)
{
    FilterSettings settings = onPage(FilterPage::Text);
    EXPECT_TRUE(passes("美达", settings)) << "an empty text keeps every non-empty body";
    EXPECT_FALSE(passes("", settings));
    settings.requiredText = gbk("达");
    EXPECT_TRUE(passes("美达", settings));
    EXPECT_FALSE(passes("美易", settings));
    settings.requiredText = "AB";
    EXPECT_TRUE(bodyPassesFilter("xaby", settings));
    // 码 (C2 EB) + 奥 (B0 C2): "EB B0" stands across the boundary, is no character, is not found.
    settings.requiredText = "\xEB\xB0";
    EXPECT_FALSE(bodyPassesFilter("\xC2\xEB\xB0\xC2", settings));
    EXPECT_TRUE(bodyPassesFilter("\xEB\xB0\xC2", settings));
}

TEST(FilterConditions, ApplyKeepsOrderAndFilteringTwiceNarrows)
{
    const std::string lines = bodyLines({"水天", "达天", "天水", "田电", "美水"});
    FilterSettings water = onPage(FilterPage::Elements);
    water.requiredElements = {true, gbk("水")};
    const std::string once = applyFilter(lines, water);
    EXPECT_EQ(once, bodyLines({"水天", "天水", "美水"}));
    FilterSettings fire = onPage(FilterPage::Elements);
    fire.requiredElements = {true, gbk("火")};
    EXPECT_EQ(applyFilter(once, fire), bodyLines({"水天", "天水"}));

    EXPECT_EQ(applyFilter("", water), "");
    EXPECT_EQ(applyFilter(gbk("水") + "\r\n\r\n" + gbk("达"), onPage(FilterPage::Elements)),
              gbk("水") + "\r\n\r\n" + gbk("达") + "\r\n")
        << "an empty line is a body; a missing last CR LF is added";

    std::vector<int> steps;
    std::string many;
    for (int i = 0; i < 1000; ++i) many += gbk("水天") + "\r\n";
    applyFilter(many, water, [&steps](int percent) { steps.push_back(percent); });
    ASSERT_EQ(steps.size(), 101u);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), 100);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1], steps[i]);
}

TEST(FilterConditions, OddBytesAreTestedAsTheirSlices)
{
    // A body of odd bytes: slices of any two bytes, a trailing odd byte never visited.
    const std::string odd = std::string("\x80\xFF\x00\x01\xC3", 5);
    for (FilterPage page : {FilterPage::Elements, FilterPage::Strokes, FilterPage::Pinyin, FilterPage::Text}) {
        FilterSettings settings = onPage(page);
        settings.positionElements[0] = {true, gbk("金")};
        settings.totalStrokeRange = {true, -2, 0};
        settings.containsPinyin = {true, ""};
        settings.requiredText = std::string("\x00", 1);
        EXPECT_EQ(bodyPassesFilter(odd, settings), page != FilterPage::Elements) << static_cast<int>(page);
    }
}
