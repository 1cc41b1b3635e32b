#include "registration/RegistrationCheck.h"

#include <set>

#include "registration/GbkCharacters.h"
#include "registration/RegistrationWords.h"
#include "text/TextOperations.h"

namespace corvane {

const std::string_view kNoFindingsText = "未发现问题";

namespace {

using registration::CharacterKind;
using registration::WordList;

const std::string_view kRuleStandardCharacters = "《企业名称登记管理规定》第五条：企业名称应当使用规范汉字";
const std::string_view kRuleLettersDigits =
    "《企业名称登记管理规定》第五条：企业名称应当使用规范汉字；《企业名称禁限用规则》（2017）限制使用拉丁字母和阿拉伯数字";
const std::string_view kRuleComposition =
    "《企业名称登记管理规定》第六条：企业名称由行政区划名称、字号、行业或者经营特点、组织形式组成";
const std::string_view kRuleDivision =
    "《企业名称登记管理规定》第七条：行政区划名称应当是县级以上地方行政区划名称，开发区等区域名称不得单独使用";
const std::string_view kRuleBodyLength = "《企业名称登记管理规定》第八条：字号应当由两个以上汉字组成";
const std::string_view kRuleBodyDivision =
    "《企业名称登记管理规定》第八条：县级以上地方行政区划名称不得作为字号，具有其他含义的除外";
const std::string_view kRuleBodyIndustry =
    "《企业名称登记管理规定》第八条：行业或者经营特点用语不得作为字号，具有其他含义的除外";
const std::string_view kRuleReserved =
    "《企业名称登记管理规定》第十一条：不得使用政党名称，党政军机关、群团组织名称及其简称、特定称谓和部队番号，"
    "外国国家（地区）、国际组织名称及其通用简称、特定称谓";
// The article number of this rule is not cited: it was not checked against the text.
const std::string_view kRuleSpecialApproval =
    "《企业名称登记管理规定》：名称冠以“中国”“中华”“中央”“全国”“国家”等字词须报国务院批准";
const std::string_view kRuleBanned = "《企业名称禁限用规则》（2017）：禁止使用的字词";
const std::string_view kRuleRestricted = "《企业名称禁限用规则》（2017）：限制使用的字词";

// Zone names that may follow a division name in the prefix (苏州工业园区).
constexpr std::string_view kZoneEndings[] = {"开发区", "园区", "新区", "高新区", "保税区", "自贸区", "试验区",
                                             "示范区", "工业区", "经济区", "实验区"};

std::string inQuotes(std::string_view text) { return "“" + std::string(text) + "”"; }

void add(std::vector<RegistrationFinding>& findings, FindingKind kind, std::string found, std::string_view rule)
{
    findings.push_back({kind, std::move(found), std::string(rule)});
}

bool endsWithZone(std::string_view text)
{
    for (std::string_view zone : kZoneEndings) {
        if (text.size() >= zone.size() && findLastText(text, zone) == static_cast<long>(text.size() - zone.size() + 1)) {
            return true;
        }
    }
    return false;
}

// Spaces (half or full width) around a prefix or suffix are not part of it.
std::string_view trimmed(std::string_view text)
{
    std::size_t begin = 0, end = 0;
    bool started = false;
    registration::forEachGbkCharacter(text, [&](const registration::GbkCharacter& character, bool valid) {
        if (valid && registration::characterKind(character.code) == CharacterKind::Space) return;
        const auto at = static_cast<std::size_t>(character.bytes.data() - text.data());
        if (!started) begin = at;
        started = true;
        end = at + character.bytes.size();
    });
    return text.substr(begin, end - begin);
}

void checkPrefix(std::string_view prefix, std::vector<RegistrationFinding>& findings)
{
    const auto& words = registration::registrationWords();
    prefix = trimmed(prefix);
    if (prefix.empty() || words.specialApprovalWords.longestAt(prefix, 0)) return;
    std::size_t i = 0;
    while (i < prefix.size()) {
        const registration::WordEntry* entry = words.divisions.longestAt(prefix, i);
        if (!entry) break;
        i += entry->word.size();
    }
    if (i == prefix.size()) return;
    const std::string_view rest = prefix.substr(i);
    if (i > 0 && endsWithZone(rest)) return;
    std::string found = i == 0 ? "行政区划" + inQuotes(prefix) + "不是县级以上行政区划名称"
                               : "行政区划" + inQuotes(prefix) + "中的" + inQuotes(rest) + "不是县级以上行政区划名称";
    if (i == 0 && endsWithZone(prefix)) found = inQuotes(prefix) + "是开发区等区域名称，不能单独作为行政区划名称使用";
    add(findings, FindingKind::PrefixNotDivision, std::move(found), kRuleDivision);
}

// Letters, digits, symbols, traditional and uncommon characters of the body;
// returns the number of Chinese characters.
int checkBodyCharacters(std::string_view body, std::vector<RegistrationFinding>& findings)
{
    std::string letters, digits, symbols, traditional, uncommon;
    std::set<std::string_view> seen;
    bool oddBytes = false, spaces = false;
    int hanzi = 0;
    registration::forEachGbkCharacter(body, [&](const registration::GbkCharacter& character, bool valid) {
        if (!valid) {
            oddBytes = true;
            return;
        }
        const CharacterKind kind = registration::characterKind(character.code);
        if (registration::isHanzi(kind)) ++hanzi;
        if (kind == CharacterKind::CommonHanzi || !seen.insert(character.bytes).second) return;
        switch (kind) {
        case CharacterKind::Letter: letters.append(character.bytes); break;
        case CharacterKind::Digit: digits.append(character.bytes); break;
        case CharacterKind::Space: spaces = true; break;
        case CharacterKind::Symbol: symbols.append(character.bytes); break;
        case CharacterKind::OtherHanzi: {
            const std::string simplified = registration::simplifiedFormOf(character.code);
            if (simplified.empty()) {
                uncommon.append(inQuotes(character.bytes));
            } else {
                traditional.append(inQuotes(character.bytes)).append("（简体").append(inQuotes(simplified)).append("）");
            }
            break;
        }
        case CharacterKind::CommonHanzi: break;
        }
    });
    if (!letters.empty()) add(findings, FindingKind::NonChineseCharacters, "字号含有字母" + inQuotes(letters), kRuleLettersDigits);
    if (!digits.empty()) add(findings, FindingKind::NonChineseCharacters, "字号含有数字" + inQuotes(digits), kRuleLettersDigits);
    if (spaces) add(findings, FindingKind::NonChineseCharacters, "字号含有空格", kRuleStandardCharacters);
    if (!symbols.empty()) add(findings, FindingKind::NonChineseCharacters, "字号含有符号" + inQuotes(symbols), kRuleStandardCharacters);
    if (oddBytes) add(findings, FindingKind::NonChineseCharacters, "字号含有无法识别的字节", kRuleStandardCharacters);
    if (!traditional.empty()) add(findings, FindingKind::TraditionalCharacters, "字号含有繁体字" + traditional, kRuleStandardCharacters);
    if (!uncommon.empty()) {
        add(findings, FindingKind::UncommonCharacters, "字号含有GB 2312常用字以外的字" + uncommon + "，请核对是否为规范汉字",
            kRuleStandardCharacters);
    }
    return hanzi;
}

// At most three names of a list joined by "、", then "等".
std::string someNames(const std::string& names)
{
    long separator = 0;
    for (int n = 0; n < 3; ++n) {
        separator = findText(names, "、", separator + (n == 0 ? 1 : 2));
        if (separator < 0) return names;
    }
    return names.substr(0, static_cast<std::size_t>(separator - 1)) + "等";
}

void checkBodyWords(std::string_view body, std::vector<RegistrationFinding>& findings)
{
    const auto& words = registration::registrationWords();
    if (const registration::WordEntry* division = words.divisions.find(body)) {
        add(findings, FindingKind::DivisionNameAsBody,
            "字号" + inQuotes(body) + "是县级以上行政区划名称（" + someNames(division->group) + "）", kRuleBodyDivision);
    } else {
        std::set<std::string_view> reported;
        for (const WordList::Match& match : words.divisions.findAll(body)) {
            if (!reported.insert(match.entry->word).second) continue;
            std::string found = "字号" + inQuotes(body) + "含有县级以上行政区划名称" + inQuotes(match.entry->word);
            if (match.entry->group != match.entry->word) found += "（" + someNames(match.entry->group) + "）";
            add(findings, FindingKind::DivisionNameInBody, std::move(found), kRuleBodyDivision);
        }
    }
    if (words.industryWords.find(body)) {
        add(findings, FindingKind::IndustryWordAsBody, "字号" + inQuotes(body) + "是行业或者经营特点用语", kRuleBodyIndustry);
    }
    std::set<std::string_view> reported;
    for (const WordList::Match& match : words.restrictedAsBody.findAll(body)) {
        if (!reported.insert(match.entry->word).second) continue;
        add(findings, FindingKind::RestrictedWord,
            "字号含有" + inQuotes(match.entry->word) + "（职业、职务、学位、职称、军警衔）", kRuleRestricted);
    }
}

// Reserved, special-approval, banned and restricted words anywhere in the name.
void checkNameWords(std::string_view name, std::vector<RegistrationFinding>& findings)
{
    const auto& words = registration::registrationWords();
    std::set<std::string_view> reported;
    for (const WordList::Match& match : words.specialApprovalWords.findAll(name)) {
        if (match.position == 0) {
            add(findings, FindingKind::SpecialApprovalStart, "名称以" + inQuotes(match.entry->word) + "开头",
                kRuleSpecialApproval);
        } else if (reported.insert(match.entry->word).second) {
            add(findings, FindingKind::RestrictedWord, "名称中间含有" + inQuotes(match.entry->word), kRuleRestricted);
        }
    }
    for (const WordList::Match& match : words.reservedWords.findAll(name)) {
        if (!reported.insert(match.entry->word).second) continue;
        add(findings, FindingKind::ReservedWord, "名称含有" + inQuotes(match.entry->word) + "（" + match.entry->group + "）",
            kRuleReserved);
    }
    for (const WordList::Match& match : words.bannedWords.findAll(name)) {
        if (!reported.insert(match.entry->word).second) continue;
        add(findings, FindingKind::BannedWord, "名称含有" + inQuotes(match.entry->word), kRuleBanned);
    }
    for (const WordList::Match& match : words.restrictedWords.findAll(name)) {
        if (!reported.insert(match.entry->word).second) continue;
        add(findings, FindingKind::RestrictedWord, "名称含有" + inQuotes(match.entry->word), kRuleRestricted);
    }
}

void checkBody(std::string_view body, std::vector<RegistrationFinding>& findings)
{
    if (body.empty()) {
        add(findings, FindingKind::EmptyBody, "字号为空", kRuleBodyLength);
        return;
    }
    const int hanzi = checkBodyCharacters(body, findings);
    if (hanzi < 2) {
        add(findings, FindingKind::ShortBody, "字号" + inQuotes(body) + "只有" + std::to_string(hanzi) + "个汉字",
            kRuleBodyLength);
    }
    checkBodyWords(body, findings);
}

void checkSuffix(std::string_view suffix, std::vector<RegistrationFinding>& findings)
{
    suffix = trimmed(suffix);
    if (suffix.empty()) {
        add(findings, FindingKind::MissingOrganisationalForm, "名称缺少组织形式（如有限公司、股份有限公司）",
            kRuleComposition);
        return;
    }
    if (registration::registrationWords().organisationalForms.endingOf(suffix)) return;
    const bool company = suffix.size() >= 4 && findLastText(suffix, "公司") == static_cast<long>(suffix.size() - 3);
    add(findings, FindingKind::MissingOrganisationalForm,
        company ? (suffix == "公司" ? std::string("组织形式") : inQuotes(suffix) + "中的") +
                      "“公司”未标明有限责任公司（有限公司）或股份有限公司（股份公司）"
                : inQuotes(suffix) + "的末尾没有可识别的组织形式（如有限公司、有限责任公司、股份有限公司、合伙企业）",
        kRuleComposition);
}

}  // namespace

std::vector<RegistrationFinding> checkRegistration(std::string_view prefix, std::string_view body,
                                                   std::string_view suffix)
{
    std::vector<RegistrationFinding> findings;
    checkPrefix(prefix, findings);
    checkBody(body, findings);
    std::string name;
    name.append(trimmed(prefix)).append(body).append(trimmed(suffix));
    checkNameWords(name, findings);
    checkSuffix(suffix, findings);
    return findings;
}

std::vector<RegistrationFinding> checkNameBody(std::string_view body)
{
    std::vector<RegistrationFinding> findings;
    checkBody(body, findings);
    checkNameWords(body, findings);
    return findings;
}

}  // namespace corvane
