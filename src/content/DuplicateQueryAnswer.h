#pragma once
// The content service's answer to the duplicate-name query
// (P20111229/companyname_gs/list.asp?key=...): the registered names that contain
// the key, then the registration check of the key as a company body. Lines are
// separated by "<br>"; the text is GBK.

#include <string>
#include <string_view>

#include "registration/DuplicateQueryTerms.h"

namespace corvane {

class CompanyRegistry;
struct RegistryState;

// With no registry the answer says that nothing was searched, and why: none
// named, still loading, or the file refused; it never reads "未查到重名" then.
// Names and key are shown with <, > and & in full width, so the text is safe
// in a browser and reads the same in the query window.
std::string duplicateQueryAnswer(const RegistryState& registry, std::string_view keyGbk);
// The same with a registry at hand (null: none named).
std::string duplicateQueryAnswer(const CompanyRegistry* registry, std::string_view keyGbk);

extern const std::string_view kNoRegistryLoadedText;
extern const std::string_view kRegistryLoadingText;  // "正在载入公司名录，请稍后再查询"

}  // namespace corvane
