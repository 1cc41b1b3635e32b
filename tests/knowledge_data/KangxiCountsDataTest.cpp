// Kangxi counts over the whole GB2312 set, read through the program's own
// lookups: every character counts the traditional form it is shown with (apart
// from the exceptions listed in tools/knowledge/overrides.txt), full forms never
// count below the modern form, only the bare components go without a count or
// element, and a hand-written list of name counts agrees with the tables.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

std::vector<std::string> linesOf(const std::string& relativePath)
{
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/" + relativePath);
    EXPECT_TRUE(in.good()) << relativePath;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() != '#') lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The GB2312 level-1 and level-2 hanzi in code order, as GBK.
std::vector<std::string> gb2312Hanzi()
{
    std::vector<std::string> hanzi;
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA) continue;  // unassigned
            hanzi.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return hanzi;
}

// What the generator's overrides list: the counts that differ from the shown
// form on purpose, and the bare components (UTF-8 keys).
struct ListedDecisions {
    std::map<std::string, int> exceptions;
    std::set<std::string> components;
};

ListedDecisions listedDecisions()
{
    ListedDecisions listed;
    for (const std::string& line : linesOf("tools/knowledge/overrides.txt")) {
        std::vector<std::string> words = wordsOf(line.substr(0, line.find('#')));
        if (words.size() == 3 && words[0] == "exception") listed.exceptions[words[1]] = std::stoi(words[2]);
        if (!words.empty() && words[0] == "component") listed.components.insert(words.begin() + 1, words.end());
    }
    return listed;
}

std::string utf8(const std::string& gbk) { return gbkToUtf8(gbk); }

}  // namespace

TEST(KangxiCounts, EveryCharacterCountsTheTraditionalFormItIsShownWith)
{
    // The rule's count of each shown form, written by the generator from Unihan.
    std::map<std::string, std::pair<std::string, int>> formCounts;
    for (const std::string& line : linesOf("tests/knowledge_data/KangxiFormCounts.txt")) {
        std::vector<std::string> words = wordsOf(line);
        ASSERT_EQ(words.size(), 3u) << line;
        formCounts[words[0]] = {words[1], std::stoi(words[2])};
    }
    ListedDecisions listed = listedDecisions();
    ASSERT_FALSE(listed.exceptions.empty());

    std::string disagreements;
    int checked = 0;
    for (const std::string& character : gb2312Hanzi()) {
        std::string name = utf8(character);
        if (listed.components.count(name)) continue;
        auto form = formCounts.find(name);
        ASSERT_NE(form, formCounts.end()) << "no form count for " << name;
        EXPECT_EQ(utf8(traditionalOf(character)), form->second.first) << name;
        auto exception = listed.exceptions.find(name);
        int expected = exception != listed.exceptions.end() ? exception->second : form->second.second;
        int actual = kangxiStrokes(character);
        if (actual != expected) {
            disagreements += name + " " + std::to_string(actual) + " (" + form->second.first + " " +
                             std::to_string(expected) + ") ";
        }
        ++checked;
    }
    EXPECT_TRUE(disagreements.empty()) << disagreements;
    EXPECT_EQ(checked + static_cast<int>(listed.components.size()), 6763);
    // An exception that the rule gives anyway is no exception.
    for (const auto& [name, count] : listed.exceptions) {
        EXPECT_NE(formCounts[name].second, count) << name;
    }
}

TEST(KangxiCounts, UnchangedFormsNeverCountBelowTheirModernStrokes)
{
    // Full radical and component forms only add strokes; the numbers 一..十 are
    // counted by their value.
    const std::set<std::string> numbers = {"一", "二", "三", "四", "五",
                                           "六", "七", "八", "九", "十"};
    std::string below;
    int unchanged = 0;
    for (const std::string& character : gb2312Hanzi()) {
        if (traditionalOf(character) != character || numbers.count(utf8(character))) continue;
        ++unchanged;
        int kangxi = kangxiStrokes(character);
        int modern = simplifiedStrokes(character);
        if (kangxi > 0 && kangxi < modern) {
            below += utf8(character) + " " + std::to_string(kangxi) + "<" + std::to_string(modern) + " ";
        }
    }
    EXPECT_GT(unchanged, 3000);
    EXPECT_TRUE(below.empty()) << below;
}

TEST(KangxiCounts, OnlyBareComponentsGoWithoutCountOrElement)
{
    ListedDecisions listed = listedDecisions();
    for (const char* component : {"亻", "氵", "扌", "艹"}) {
        EXPECT_EQ(listed.components.count(component), 1u) << component;
    }
    const std::string none = utf8ToGbk("未");
    std::string holes;
    for (const std::string& character : gb2312Hanzi()) {
        std::string name = utf8(character);
        bool component = listed.components.count(name) > 0;
        bool counted = kangxiStrokes(character) > 0;
        bool classed = elementOf(character) != none;
        if (component) {
            EXPECT_FALSE(counted || classed) << "the component " << name << " has a count or element";
        } else if (!counted || !classed) {
            holes += name + " ";
        }
    }
    EXPECT_TRUE(holes.empty()) << holes;
    // Characters people write that once fell through every table.
    for (const char* inUse : {"吁", "阜", "韭", "皿", "黍", "邑", "酉", "乃", "鬲", "爻",
                              "滟", "黜", "黝", "黠", "鼬", "鼾"}) {
        EXPECT_EQ(listed.components.count(inUse), 0u) << inUse;
    }
}

TEST(KangxiCounts, HandWrittenNameCountsAgree)
{
    // "王4 李7 张11": written apart from the generator, so that the rule itself
    // is checked, not only its application.
    std::map<std::string, int> expected;
    for (const std::string& line : linesOf("tests/knowledge_data/NameNumerologyCounts.txt")) {
        for (const std::string& item : wordsOf(line)) {
            std::size_t digits = item.find_first_of("0123456789");
            ASSERT_NE(digits, std::string::npos) << item;
            ASSERT_TRUE(expected.emplace(item.substr(0, digits), std::stoi(item.substr(digits))).second)
                << "twice: " << item;
        }
    }
    ASSERT_GE(expected.size(), 300u);
    int agreeing = 0;
    std::string differing;
    for (const auto& [name, count] : expected) {
        int actual = kangxiStrokes(utf8ToGbk(name));
        if (actual == count) {
            ++agreeing;
        } else {
            differing += name + " " + std::to_string(actual) + "/" + std::to_string(count) + " ";
        }
    }
    EXPECT_GE(agreeing * 100, static_cast<int>(expected.size()) * 99) << "tables/list: " << differing;
    // The rows that once contradicted the form shown beside them.
    const std::vector<std::pair<const char*, int>> rows = {
        {"周", 8}, {"胡", 11}, {"梁", 11}, {"向", 6}, {"建", 9}, {"兴", 16}, {"魏", 18},
        {"政", 9}, {"紫", 12}, {"钟", 17}, {"松", 18}, {"系", 7}, {"傲", 13}, {"哎", 8},
        {"尸", 3}, {"斥", 5}};
    for (const auto& [character, count] : rows) {
        EXPECT_EQ(kangxiStrokes(utf8ToGbk(character)), count) << character;
    }
}
