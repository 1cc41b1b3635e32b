#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/GbkConversion.h"
#include "registration/RegistrationCheck.h"
#include "registration/RegistrationWords.h"

namespace {

using corvane::FindingKind;
using corvane::RegistrationFinding;

std::string gbk(std::string_view utf8) { return corvane::utf8ToGbk(utf8); }

std::string describe(const std::vector<RegistrationFinding>& findings)
{
    std::string text;
    for (const auto& finding : findings) text += corvane::gbkToUtf8(finding.found) + " | ";
    return text;
}

struct CheckCase {
    const char* prefix;
    const char* body;  // UTF-8, or bytes where a case is about bytes
    const char* suffix;
    FindingKind kind;
    const char* foundMentions;  // UTF-8 text the finding names
};

class RegistrationCheckCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RegistrationCheckCases, ReportsTheFindingWithItsRule)
{
    const CheckCase& c = GetParam();
    const std::string body = std::string(c.body).find('\xFF') == std::string::npos ? gbk(c.body) : std::string(c.body);
    const auto findings = corvane::checkRegistration(gbk(c.prefix), body, gbk(c.suffix));
    auto found = std::find_if(findings.begin(), findings.end(), [&](const RegistrationFinding& f) {
        return f.kind == c.kind && corvane::gbkToUtf8(f.found).find(c.foundMentions) != std::string::npos;
    });
    ASSERT_NE(found, findings.end()) << "findings: " << describe(findings);
    EXPECT_FALSE(found->rule.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachRule, RegistrationCheckCases,
    ::testing::Values(CheckCase{"北京", "", "软件有限公司", FindingKind::EmptyBody, "字号为空"},
                      CheckCase{"北京", "美", "软件有限公司", FindingKind::ShortBody, "只有1个汉字"},
                      CheckCase{"北京", "Ab美达", "软件有限公司", FindingKind::NonChineseCharacters, "字母“Ab”"},
                      CheckCase{"北京", "美达２", "软件有限公司", FindingKind::NonChineseCharacters, "数字“２”"},
                      CheckCase{"北京", "美 达", "软件有限公司", FindingKind::NonChineseCharacters, "空格"},
                      CheckCase{"北京", "美-达", "软件有限公司", FindingKind::NonChineseCharacters, "符号“-”"},
                      CheckCase{"北京", "\xFF\xC3\xC0\xB4\xEF", "软件有限公司", FindingKind::NonChineseCharacters,
                                "无法识别的字节"},
                      CheckCase{"北京", "美達", "软件有限公司", FindingKind::TraditionalCharacters, "“達”（简体“达”）"},
                      CheckCase{"北京", "美堃", "软件有限公司", FindingKind::UncommonCharacters, "“堃”"},
                      CheckCase{"北京", "朝阳", "软件有限公司", FindingKind::DivisionNameAsBody, "朝阳区"},
                      CheckCase{"上海", "浦东", "软件有限公司", FindingKind::DivisionNameAsBody, "浦东新区"},
                      CheckCase{"北京", "广西", "软件有限公司", FindingKind::DivisionNameAsBody, "广西壮族自治区"},
                      CheckCase{"河北", "涉县", "软件有限公司", FindingKind::DivisionNameAsBody, "涉县"},
                      CheckCase{"北京", "北京美达", "软件有限公司", FindingKind::DivisionNameInBody, "“北京”（北京市）"},
                      CheckCase{"北京", "科技", "软件有限公司", FindingKind::IndustryWordAsBody, "科技"},
                      CheckCase{"北京", "美国达", "软件有限公司", FindingKind::ReservedWord, "美国"},
                      CheckCase{"北京", "联合国美", "软件有限公司", FindingKind::ReservedWord, "国际组织"},
                      CheckCase{"北京", "解放军美", "软件有限公司", FindingKind::ReservedWord, "党政军机关"},
                      CheckCase{"中国", "美达", "软件有限公司", FindingKind::SpecialApprovalStart, "以“中国”开头"},
                      CheckCase{"", "中华美达", "软件有限公司", FindingKind::SpecialApprovalStart, "以“中华”开头"},
                      CheckCase{"北京", "美中国达", "软件有限公司", FindingKind::RestrictedWord, "中间含有“中国”"},
                      CheckCase{"北京", "美达国际", "软件有限公司", FindingKind::RestrictedWord, "“国际”"},
                      CheckCase{"北京", "博士达", "软件有限公司", FindingKind::RestrictedWord, "职业"},
                      CheckCase{"北京", "海洛因", "软件有限公司", FindingKind::BannedWord, "海洛因"},
                      CheckCase{"北京", "雷锋", "软件有限公司", FindingKind::BannedWord, "雷锋"},
                      CheckCase{"火星", "美达", "软件有限公司", FindingKind::PrefixNotDivision, "“火星”"},
                      CheckCase{"工业园区", "美达", "软件有限公司", FindingKind::PrefixNotDivision, "开发区"},
                      CheckCase{"北京", "美达", "软件", FindingKind::MissingOrganisationalForm, "“软件”"},
                      CheckCase{"北京", "美达", "软件公司", FindingKind::MissingOrganisationalForm, "“公司”未标明"},
                      CheckCase{"北京", "美达", "", FindingKind::MissingOrganisationalForm, "缺少组织形式"}));

TEST(RegistrationCheck, FindsNothingInCleanNames)
{
    const std::vector<std::array<const char*, 3>> clean = {
        {"北京", "美达", "软件有限公司"},
        {"北京市海淀区", "岚汐", "科技有限公司"},
        {"苏州工业园区", "鸿运昌", "信息技术有限责任公司"},
        {"内蒙古", "锦鲤", "商贸股份有限公司"},
        {" 杭州 ", "青禾", "投资管理中心（有限合伙） "},
        {"", "瑞驰达", "汽车销售有限公司"},
    };
    for (const auto& name : clean) {
        EXPECT_EQ(describe(corvane::checkRegistration(gbk(name[0]), gbk(name[1]), gbk(name[2]))), "")
            << name[0] << name[1] << name[2];
    }
    EXPECT_TRUE(corvane::checkNameBody(gbk("美达")).empty());
}

TEST(RegistrationCheck, CitesArticleNumbersOnlyWhereTheTextWasRead)
{
    // Articles 5, 6, 7, 8 and 11 of the 2020 regulation were read; no other number is cited.
    const std::vector<std::array<const char*, 3>> names = {
        {"中国", "Ab朝阳美国", ""}, {"火星", "海洛因國際博士", "公司"}, {"", "", "软件"}, {"北京", "科技", "有限公司"}};
    const std::regex article("第([一二三四五六七八九十]+)条");
    for (const auto& name : names) {
        for (const auto& finding : corvane::checkRegistration(gbk(name[0]), gbk(name[1]), gbk(name[2]))) {
            const std::string rule = corvane::gbkToUtf8(finding.rule);
            for (std::sregex_iterator it(rule.begin(), rule.end(), article), end; it != end; ++it) {
                const std::string number = (*it)[1];
                EXPECT_TRUE(number == "五" || number == "六" || number == "七" || number == "八" || number == "十一")
                    << rule;
            }
        }
    }
}

TEST(RegistrationCheck, ReportsEachWordOnceAndNestedWordsNotAgain)
{
    const auto findings = corvane::checkRegistration(gbk("北京"), gbk("美国美国"), gbk("有限公司"));
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const RegistrationFinding& f) { return f.kind == FindingKind::ReservedWord; }),
              1);
    // 人民法院 holds 法院: one finding for the longer word.
    const auto court = corvane::checkNameBody(gbk("人民法院"));
    ASSERT_EQ(std::count_if(court.begin(), court.end(),
                            [](const RegistrationFinding& f) { return f.kind == FindingKind::ReservedWord; }),
              1);
}

TEST(RegistrationCheck, SurvivesAHugePasteOfOddBytes)
{
    std::mt19937 random(7);
    std::string paste(100 * 1024, '\0');
    for (char& byte : paste) byte = static_cast<char>(random() & 0xFF);
    const auto findings = corvane::checkRegistration(paste, paste, paste);
    EXPECT_FALSE(findings.empty());
}

TEST(RegistrationWords, DivisionTableReadsAsGbk)
{
    const auto& words = corvane::registration::registrationWords();
    const auto* mongolia = words.divisions.find(gbk("内蒙古"));
    ASSERT_NE(mongolia, nullptr);
    EXPECT_EQ(mongolia->group, gbk("内蒙古自治区"));
    ASSERT_NE(words.divisions.find(gbk("西双版纳")), nullptr);
    EXPECT_EQ(words.divisions.find(gbk("西双版纳"))->group, gbk("西双版纳傣族自治州"));
    // Every prefecture-level short form survived the conversion to GBK.
    ASSERT_GT(words.prefixDivisions.size(), 300u);
    for (const std::string& name : words.prefixDivisions) EXPECT_EQ(name.find('?'), std::string::npos);
    EXPECT_GT(words.industryWords.size(), 100u);
    EXPECT_GT(words.reservedWords.size(), 100u);
}

}  // namespace
