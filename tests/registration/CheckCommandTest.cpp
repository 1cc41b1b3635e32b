#include <gtest/gtest.h>

#include "support/CliRunner.h"

using corvane::testing::runCli;

TEST(CheckCommand, PrintsNoFindingsForACleanName)
{
    auto result = runCli({"check", "北京", "美达", "软件有限公司"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "未发现问题\n");
}

TEST(CheckCommand, PrintsEachFindingWithItsRule)
{
    auto tsv = runCli({"check", "北京", "科技", "", "--format", "tsv"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(tsv.out,
              "发现\t依据\n"
              "字号“科技”是行业或者经营特点用语\t《企业名称登记管理规定》第八条：行业或者经营特点用语不得作为字号，"
              "具有其他含义的除外\n"
              "名称缺少组织形式（如有限公司、股份有限公司）\t《企业名称登记管理规定》第六条：企业名称由行政区划名称、"
              "字号、行业或者经营特点、组织形式组成\n");
    auto json = runCli({"check", "北京", "美达", "软件有限公司", "--format", "json"});
    EXPECT_EQ(json.out, "[]\n");
    EXPECT_EQ(runCli({"check", "北京", "美达"}).status, 2);
}
