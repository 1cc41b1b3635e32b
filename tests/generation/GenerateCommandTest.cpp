#include <gtest/gtest.h>

#include <fstream>

#include "generation/CombinationMode.h"
#include "generation/ExclusionList.h"
#include "platform/GbkConversion.h"
#include "shell/Settings.h"
#include "shell/TemporaryHome.h"
#include "support/CliRunner.h"

using corvane::testing::runCli;

namespace {

// Points the data directory at a fresh temporary folder for each test.
class GenerateCommand : public ::testing::Test {
protected:
    std::string archive() const
    {
        std::ifstream file(corvane::combinationArchivePath(corvane::programDataDirectory()), std::ios::binary);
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

TEST_F(GenerateCommand, CombinationPrintsTheRowsInOrderAndWritesTheArchive)
{
    auto result = runCli({"generate", "--mode", "combination", "--chars", "美, 达；易", "--format", "tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto output = lines(result.out);
    ASSERT_EQ(output.size(), 7u);
    EXPECT_EQ(output[0], "编号\t公司名\t简体笔画\t繁体字\t康熙笔画\t五行属性\t评分\t主体");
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

    const std::string many = "美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀灿";
    auto tooMany = runCli({"generate", "--mode", "combination", "--chars", many});
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_EQ(tooMany.err, "为保证正常运行,请不要输入超过50个汉字.当前字数:51\n");
    EXPECT_EQ(archive(), many);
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

TEST_F(GenerateCommand, ExcludeAddsToTheListInTheDataFolder)
{
    const std::string directory = corvane::programDataDirectory();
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
