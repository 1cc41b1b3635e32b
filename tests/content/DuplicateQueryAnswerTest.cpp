#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CompanyRegistry.h"
#include "content/DuplicateQueryAnswer.h"
#include "platform/GbkConversion.h"

namespace {

std::string gbk(std::string_view utf8) { return corvane::utf8ToGbk(utf8); }

// The answer as the query window shows it: one entry per "<br>", in UTF-8.
std::vector<std::string> answerLines(const corvane::CompanyRegistry* registry, std::string_view utf8Key)
{
    const std::string answer = corvane::gbkToUtf8(corvane::duplicateQueryAnswer(registry, gbk(utf8Key)));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = answer.find("<br>", start);
        lines.push_back(answer.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 4;
    }
}

const corvane::CompanyRegistry& smallRegistry()
{
    static const corvane::CompanyRegistry registry(
        gbk("北京美达软件有限公司\n苏州岚汐科技有限公司\n上海华美达贸易有限公司\n美达<br>商行\n"));
    return registry;
}

TEST(DuplicateQueryAnswer, ListsTheMatchesOnePerLineThenTheFindings)
{
    const auto lines = answerLines(&smallRegistry(), " 华美　");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "上海华美达贸易有限公司");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "登记规则检查（以“华美”作字号）：");
    EXPECT_EQ(lines[3], "未发现问题");

    // A name holding markup stays one line, its brackets in full width.
    const auto two = answerLines(&smallRegistry(), "美达");
    EXPECT_EQ(std::vector<std::string>(two.begin(), two.begin() + 3),
              (std::vector<std::string>{"北京美达软件有限公司", "上海华美达贸易有限公司", "美达＜br＞商行"}));
}

TEST(DuplicateQueryAnswer, SaysNoDuplicateOnlyAfterASearch)
{
    const auto none = answerLines(&smallRegistry(), "朝阳");
    EXPECT_EQ(none[0], "未查到重名");
    EXPECT_EQ(none[1], "（已在公司名录的4个名称中查找“朝阳”）");
    // The findings for the key as a body follow.
    EXPECT_NE(none.back().find("字号“朝阳”是县级以上行政区划名称"), std::string::npos);

    const std::string withoutRegistry = corvane::gbkToUtf8(corvane::duplicateQueryAnswer(nullptr, gbk("美达")));
    EXPECT_EQ(withoutRegistry.find("未查到重名"), std::string::npos);
    EXPECT_EQ(withoutRegistry.rfind("没有载入公司名录，未进行重名查询<br>", 0), 0u);
    EXPECT_NE(withoutRegistry.find("未发现问题"), std::string::npos);
}

TEST(DuplicateQueryAnswer, AnswersEmptyAndOverlongKeysWithoutASearch)
{
    for (const std::string& key : {std::string(), std::string("\xFF\x80"), std::string(100 * 1024, 'x')}) {
        const std::string answer = corvane::gbkToUtf8(corvane::duplicateQueryAnswer(&smallRegistry(), key));
        EXPECT_EQ(answer.find("未查到重名"), std::string::npos) << answer.substr(0, 80);
        EXPECT_NE(answer.find("未进行重名查询"), std::string::npos) << answer.substr(0, 80);
    }
}

TEST(DuplicateQueryAnswer, SaysWhenThereAreMoreThanTwoHundredMatches)
{
    std::string file;
    for (int i = 0; i < 250; ++i) file += gbk("美达") + std::to_string(i) + gbk("有限公司") + "\n";
    const corvane::CompanyRegistry registry(file);
    const auto lines = answerLines(&registry, "美达");
    EXPECT_EQ(lines[199], "美达199有限公司");
    EXPECT_EQ(lines[200], "……含“美达”的名称不止200个，只列出前200个");
}

}  // namespace
