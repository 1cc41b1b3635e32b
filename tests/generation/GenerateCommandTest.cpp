#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "generation/CombinationMode.h"
#include "generation/ExclusionList.h"
#include "naming/NameRating.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "support/CliRunner.h"

using corvane::testing::runCli;

namespace {

// Points the data directory at a fresh temporary folder for each test.
class GenerateCommand : public ::testing::Test {
protected:
    std::string archive() const
    {
        std::ifstream file(corvane::combinationArchivePath(m_home.settings().programDataDirectory()), std::ios::binary);
        return corvane::gbkToUtf8(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    }

    corvane::testing::TemporaryHome m_home;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

}  // namespace

TEST_F(GenerateCommand, CombinationPrintsTheRowsInOrderAndSavesTheArchiveOnlyWhenAsked)
{
    // A paste with line breaks and tabs is what the window's box takes.
    auto unsaved = runCli({"generate", "--mode", "combination", "--chars", "美\n达\t易", "--format", "tsv"});
    ASSERT_EQ(unsaved.status, 0) << unsaved.err;
    EXPECT_EQ(lines(unsaved.out).size(), 7u);
    EXPECT_FALSE(std::filesystem::exists(corvane::combinationArchivePath(m_home.settings().programDataDirectory())));

    auto result = runCli({"generate", "--mode", "combination", "--chars", "美, 达；易", "--save-archive", "--format", "tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto output = lines(result.out);
    ASSERT_EQ(output.size(), 7u);
    EXPECT_EQ(output[0], "编号\t公司名\t简体笔画\t繁体字\t康熙笔画\t五行属性\t评分\t推荐\t主体");
    EXPECT_EQ(output[1].substr(0, output[1].find('\t', 2)), "1\t苏州美达软件有限公司");
    EXPECT_EQ(output[6].substr(0, output[6].find('\t', 2)), "6\t苏州易达软件有限公司");
    EXPECT_EQ(output[6].substr(output[6].rfind('\t')), "\t易达");
    EXPECT_EQ(archive(), "美达易");

    // Without --chars the archived characters are used, as the window shows them.
    auto again = runCli({"generate", "--mode", "combination", "--length", "3", "--prefix", "杭州", "--suffix", "科技有限公司",
                         "--format", "json"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("\"公司名\": \"杭州美达易科技有限公司\""), std::string::npos);
    EXPECT_NE(again.out.find("\"编号\": 6,"), std::string::npos);
}

TEST_F(GenerateCommand, RefusalsPrintTheirMessagesAndExitNonZero)
{
    auto four = runCli({"generate", "--mode", "combination", "--length", "4"});
    EXPECT_EQ(four.status, 1);
    EXPECT_EQ(four.err, "组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！\n");
    EXPECT_EQ(four.out, "");

    ASSERT_EQ(runCli({"generate", "--mode", "combination", "--chars", "美达", "--save-archive"}).status, 0);
    const std::string many = "美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀灿";
    auto tooMany = runCli({"generate", "--mode", "combination", "--chars", many, "--save-archive"});
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_EQ(tooMany.err, "为保证正常运行,请不要输入超过50个汉字.当前字数:51\n");
    EXPECT_EQ(archive(), "美达") << "refused input is never written";
}

TEST_F(GenerateCommand, CombinationWithTooFewCharactersSaysWhy)
{
    ASSERT_EQ(runCli({"generate", "--mode", "combination", "--chars", "美达易", "--save-archive"}).status, 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--chars", ""}, "combination needs at least 2 different Chinese characters for names of 2 characters; the text gives 0"},
        {{"--chars", "abc 123"}, "the text gives 0"},
        {{"--chars", "美美, 美"}, "the text gives 1 (美)"},
        {{"--chars", "美达", "--length", "3"}, "at least 3 different Chinese characters for names of 3 characters; the text gives 2 (美达)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"generate", "--mode", "combination", "--save-archive"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        auto result = runCli(arguments);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(archive(), "美达易");
}

TEST_F(GenerateCommand, RefusesNamePartsLongerThanFiftyCharacters)
{
    std::string fifty;
    for (int i = 0; i < 25; ++i) fifty += "苏a";
    auto longest = runCli({"generate", "--mode", "combination", "--chars", "美达", "--prefix", fifty, "--suffix", fifty,
                           "--format", "tsv", "--no"});
    ASSERT_EQ(longest.status, 0) << longest.err;
    EXPECT_NE(longest.out.find(fifty + "美达" + fifty), std::string::npos);

    const std::string huge(131000, 'x');
    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
             {"--prefix", fifty + "州"}, {"--suffix", fifty + "司"}, {"--fixed", "1=" + fifty + "天"}, {"--prefix", huge}}) {
        auto result = runCli({"generate", option, value});
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(option + " holds " + std::to_string(value.size() == huge.size() ? 131000 : 51) +
                                  " characters; a name part takes at most 50"),
                  std::string::npos)
            << result.err;
    }
}

TEST_F(GenerateCommand, AutoModesHonourSeedFixedCharsAndQuestions)
{
    auto first = runCli({"generate", "--seed", "7", "--length", "3", "--fixed", "2=天", "--format", "tsv"});
    ASSERT_EQ(first.status, 0) << first.err;
    auto rows = lines(first.out);
    EXPECT_GT(rows.size(), 1900u);
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_EQ(rows[i].substr(rows[i].rfind('\t') + 4, 3), "天") << rows[i];
    EXPECT_EQ(runCli({"generate", "--seed", "7", "--length", "3", "--fixed", "2=天", "--format", "tsv"}).out, first.out);

    // Yes cleans the prefix; No keeps the letters in every full name.
    auto yes = runCli({"generate", "--mode", "auto2", "--seed", "1", "--prefix", "Su州", "--yes", "--format", "tsv"});
    ASSERT_EQ(yes.status, 0);
    EXPECT_NE(yes.err.find("'地区前缀'内含非中文字符'su',是否清除?"), std::string::npos);
    EXPECT_NE(lines(yes.out)[1].find("\t州"), std::string::npos);
    auto no = runCli({"generate", "--mode", "auto2", "--seed", "1", "--prefix", "Su州", "--no", "--format", "tsv"});
    EXPECT_NE(lines(no.out)[1].find("\tSu州"), std::string::npos);
    EXPECT_EQ(lines(no.out).size(), lines(yes.out).size());
}

TEST_F(GenerateCommand, RejectsBadOptions)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"generate", "--mode", "auto3"}, {"generate", "--length", "5"},
          {"generate", "--fixed", "6=天"}, {"generate", "--fixed", "天"}, {"generate", "--seed", "-1"},
          {"generate", "extra"}}) {
        EXPECT_EQ(runCli(arguments).status, 2) << arguments[1];
    }
}

TEST_F(GenerateCommand, FiltersTheRunsResultWithTheOptionsOfOnePage)
{
    const std::vector<std::string> run = {"generate", "--mode", "combination", "--chars", "美达水天田电", "--format", "tsv"};
    auto filtered = [&run](std::vector<std::string> options) {
        options.insert(options.begin(), run.begin(), run.end());
        return runCli(options);
    };
    auto bodies = [](const std::string& out) {
        std::string joined;
        for (const std::string& row : lines(out)) joined += row.substr(row.rfind('\t') + 1) + " ";
        return joined;
    };

    auto tian = filtered({"--filter-contains-pinyin", "TIAN"});
    ASSERT_EQ(tian.status, 0) << tian.err;
    EXPECT_EQ(bodies(tian.out), "主体 美天 美田 达天 达田 水天 水田 天美 天达 天水 天田 天电 田美 田达 田水 田天 田电 电天 电田 ");
    EXPECT_EQ(lines(tian.out)[3].substr(0, 2), "3\t") << "rows are numbered anew";

    EXPECT_EQ(bodies(filtered({"--filter-pinyin", "1=shui", "--filter-pinyin", "2=tian"}).out), "主体 水天 水田 ");
    EXPECT_EQ(bodies(filtered({"--filter-elements", "1=水金", "--filter-excluded", "火"}).out), "主体 美水 水美 ");
    EXPECT_EQ(bodies(filtered({"--filter-strokes", "kangxi", "--filter-range", "2=13-16", "--filter-total", "1-20"}).out),
              "主体 水达 水电 天达 天电 田电 ");
    EXPECT_EQ(bodies(filtered({"--filter-text", "电"}).out), "主体 美电 达电 水电 天电 田电 电美 电达 电水 电天 电田 ");
    EXPECT_EQ(lines(filtered({"--filter-text", ""}).out).size(), 31u);

    struct Refusal {
        std::vector<std::string> options;
        std::string message;
    };
    const std::vector<Refusal> refusals = {
        {{"--filter-text", "达", "--filter-elements", "1=金"},
         "--filter-text (text page) cannot go with --filter-elements (elements page)"},
        {{"--filter-range", "3=1-5"}, "names of 2 characters have no position 3"},
        {{"--filter-elements", "1=金石"}, "elements of 金木水火土"},
        {{"--filter-required", ""}, "--filter-required takes elements of 金木水火土"},
        {{"--filter-strokes", "both"}, "--filter-strokes must be simplified or kangxi"},
        {{"--filter-total", "5"}, "--filter-total takes FROM-TO"},
        {{"--filter-range", "1=a-5"}, "--filter-range takes P=FROM-TO"},
        {{"--filter-pinyin", "0=shui"}, "--filter-pinyin takes P=VALUE with P from 1 to 4"},
        {{"--fixed", "1=天", "--filter-pinyin", "1=tian"}, "position 1 holds the fixed character"},
    };
    for (const Refusal& refusal : refusals) {
        auto result = filtered(refusal.options);
        EXPECT_EQ(result.status, 2) << refusal.message;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(refusal.message), std::string::npos) << result.err;
    }
    // A fixed box that cleans to nothing leaves its position open, as in the window.
    EXPECT_EQ(filtered({"--fixed", "1=ab", "--filter-pinyin", "1=tian"}).status, 0);
}

TEST_F(GenerateCommand, ExcludeAddsToTheListInTheDataFolder)
{
    const std::string directory = m_home.settings().programDataDirectory();
    ASSERT_TRUE(corvane::ensureExclusionFile(directory));
    std::ofstream(corvane::exclusionFilePath(directory), std::ios::binary | std::ios::app) << corvane::utf8ToGbk("达\r\n");

    auto result = runCli({"generate", "--mode", "combination", "--chars", "美达易威", "--exclude", "威, 易美", "--format",
                          "tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto output = lines(result.out);
    // 达 from the file, 威 and 易美 from the option: of the twelve pairs only 美易 is left.
    ASSERT_EQ(output.size(), 2u) << result.out;
    EXPECT_EQ(output[1].substr(0, output[1].find('\t', 2)), "1\t苏州美易软件有限公司");
}

namespace {

std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find('\t', start)) != std::string::npos; start = end + 1)
        result.push_back(line.substr(start, end - start));
    result.push_back(line.substr(start));
    return result;
}

}  // namespace

// Every row carries the body's recommendation; --sort 推荐 puts the best first
// (ties in generation order) and --top keeps the first N of that order.
TEST_F(GenerateCommand, SortsByAColumnAndKeepsTheTopRows)
{
    auto all = runCli({"generate", "--seed", "11", "--format", "tsv"});
    ASSERT_EQ(all.status, 0) << all.err;
    auto rows = lines(all.out);
    ASSERT_GT(rows.size(), 100u);
    auto best = runCli({"generate", "--seed", "11", "--sort", "推荐", "--top", "30", "--format", "tsv"});
    ASSERT_EQ(best.status, 0) << best.err;
    auto top = lines(best.out);
    ASSERT_EQ(top.size(), 31u);
    EXPECT_EQ(top[0], rows[0]);

    // The same rows as a stable sort of the whole list by 推荐, high to low.
    std::vector<std::vector<std::string>> expected;
    for (std::size_t k = 1; k < rows.size(); ++k) expected.push_back(cells(rows[k]));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return std::stoi(a[7]) > std::stoi(b[7]); });
    for (std::size_t k = 1; k < top.size(); ++k) EXPECT_EQ(cells(top[k]), expected[k - 1]) << k;

    // The column is the rating of the body read between the run's prefix and suffix.
    for (std::size_t k = 1; k < rows.size(); k += 97) {
        auto row = cells(rows[k]);
        EXPECT_EQ(std::stoi(row[7]), corvane::rateName(corvane::utf8ToGbk("苏州"), corvane::utf8ToGbk(row[8]),
                                                       corvane::utf8ToGbk("软件有限公司")).recommendation) << rows[k];
    }

    auto byStrokes = runCli({"generate", "--seed", "11", "--sort", "康熙笔画", "--top", "2", "--format", "tsv"});
    auto strokeRows = lines(byStrokes.out);
    ASSERT_EQ(strokeRows.size(), 3u);
    EXPECT_GE(std::stoi(cells(strokeRows[1])[4]), std::stoi(cells(strokeRows[2])[4]));

    EXPECT_EQ(runCli({"generate", "--sort", "主体"}).status, 2);
    EXPECT_EQ(runCli({"generate", "--sort", "推荐", "--top", "-1"}).status, 2);
    EXPECT_EQ(lines(runCli({"generate", "--top", "0", "--format", "tsv"}).out).size(), 1u);
}
