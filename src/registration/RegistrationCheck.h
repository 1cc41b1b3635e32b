#pragma once
// The registration check: what in a company name the enterprise-name registration
// rules of mainland China object to, as far as a program can tell offline.
// Each finding says what was found and the rule it falls under. Texts are GBK.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class FindingKind {
    PrefixNotDivision,          // the region prefix is no county-or-higher division name
    EmptyBody,
    ShortBody,                  // fewer than two Chinese characters
    NonChineseCharacters,       // letters, digits, spaces, symbols, odd bytes
    TraditionalCharacters,
    UncommonCharacters,         // hanzi outside GB 2312 that are no traditional form
    DivisionNameAsBody,
    DivisionNameInBody,
    IndustryWordAsBody,
    ReservedWord,               // party, state and military organs, foreign countries, ...
    SpecialApprovalStart,       // 中国, 中华, 中央, 全国, 国家 at the start of the name
    BannedWord,                 // the 2017 list
    RestrictedWord,             // the 2017 list
    MissingOrganisationalForm,
};

struct RegistrationFinding {
    FindingKind kind;
    std::string found;  // what was found, e.g. 字号"科技"是行业或者经营特点用语
    std::string rule;   // the rule it falls under, with the article where it is sure
};

// Checks a whole name: region prefix, body (字号) and industry suffix (industry
// wording and organisational form). Any part may be empty or hold odd bytes.
std::vector<RegistrationFinding> checkRegistration(std::string_view prefix, std::string_view body,
                                                   std::string_view suffix);

// The checks that concern the body alone (no prefix or suffix findings).
std::vector<RegistrationFinding> checkNameBody(std::string_view body);

// "未发现问题": what is shown when a check finds nothing.
extern const std::string_view kNoFindingsText;

}  // namespace corvane
