#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/CliRunner.h"

using corvane::testing::runCli;

namespace {

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A scratch file of this test, removed again at the end.
class EvaluateCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = std::filesystem::temp_directory_path() /
                 ("corvane-evaluate-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-评分😀.htm");  // a name GBK cannot hold
    }
    void TearDown() override { std::filesystem::remove(m_file); }
    std::filesystem::path m_file;
};

}  // namespace

TEST_F(EvaluateCommand, PrintsBodyAndWholeNameRows)
{
    auto tsv = runCli({"evaluate", "--format", "tsv", "上海", "明星", "科技有限公司"});
    EXPECT_EQ(tsv.status, 0) << tsv.err;
    EXPECT_EQ(tsv.out,
              "部分\t名称\t康熙笔画\t吉凶\t评分\n"
              "主体\t明星\t17\t吉\t100\n"
              "整体\t上海明星科技有限公司\t77\t半吉\t99\n");

    // Names are shown cleaned; with --bare only the body is rated.
    auto json = runCli({"evaluate", "--bare", "--format=json", "Ming 明-星"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "[\n  {\"部分\": \"主体\", \"名称\": \"明星\", \"康熙笔画\": 17, \"吉凶\": \"吉\", \"评分\": 100}\n]\n");

    auto table = runCli({"evaluate", "上海", "限限限限限上科", "科技有限公司"});
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("82"), std::string::npos);   // unreduced
    EXPECT_NE(table.out.find("142"), std::string::npos);
}

TEST_F(EvaluateCommand, WritesTheReportPage)
{
    auto run = runCli({"evaluate", "--html", m_file.string(), "上海", "明星", "科技有限公司", "--format", "tsv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(m_file), readBytes(CORVANE_SOURCE_DIR "/tests/evaluation/data/WorkedExample.htm"));

    // An empty body rates nothing and leaves an empty page, replacing what was there.
    auto empty = runCli({"evaluate", "--html", m_file.string(), "--format", "tsv", "上海", "abc", "公司"});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "部分\t名称\t康熙笔画\t吉凶\t评分\n");
    EXPECT_TRUE(std::filesystem::exists(m_file));
    EXPECT_EQ(readBytes(m_file), "");
}

TEST_F(EvaluateCommand, RefusesWrongArgumentsAndUnwritableFiles)
{
    EXPECT_EQ(runCli({"evaluate", "明星"}).status, 2);
    EXPECT_EQ(runCli({"evaluate", "--bare", "上海", "明星", "公司"}).status, 2);
    EXPECT_EQ(runCli({"evaluate", "--html"}).status, 2);
    // A tab would be rated as a character and break the TSV columns.
    auto tab = runCli({"evaluate", "--bare", "--format", "tsv", "明\t星"});
    EXPECT_EQ(tab.status, 2);
    EXPECT_EQ(tab.out, "");
    auto unwritable = runCli({"evaluate", "--bare", "--html", (m_file / "no-such-folder" / "x.htm").string(), "明星"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("x.htm"), std::string::npos);
}
