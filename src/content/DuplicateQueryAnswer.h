#pragma once
// The content service's answer to the duplicate-name query
// (P20111229/companyname_gs/list.asp?key=...): the registered names that contain
// the key, then the registration check of the key as a company body. Lines are
// separated by "<br>"; the text is GBK.

#include <string>
#include <string_view>

#include "registration/DuplicateQueryTerms.h"

namespace corvane {

class RegistryBackend;
struct RegistryLookup;
struct RegistryState;

// With no registry the answer says that nothing was searched, and why: none
// named, still loading, the file refused, or a database that cannot be reached,
// did not answer in time or answered with an error; it never reads "未查到重名" then.
// Names and key are shown with <, > and & in full width, so the text is safe
// in a browser and reads the same in the query window.
std::string duplicateQueryAnswer(const RegistryState& registry, std::string_view keyGbk);
// The same with a registry at hand (null: none named).
std::string duplicateQueryAnswer(const RegistryBackend* registry, std::string_view keyGbk);

// What the service's registry is now, for the query window
// (P20111229/companyname_gs/registry.asp): "state=" one of loaded, unreachable,
// loading, none, refused, then "text=" a line for people; GBK, CR LF.
std::string registryStateAnswer(const RegistryState& registry);

// The key as it is searched: its valid GBK, without the blanks around it (GBK).
std::string duplicateQueryKey(std::string_view keyGbk);
// Why a lookup searched nothing, as the answer says it ("" when it searched; a
// failure's reason is in `found.failure`).
std::string registryLookupProblem(const RegistryLookup& found);

extern const std::string_view kNoRegistryLoadedText;
extern const std::string_view kRegistryLoadingText;  // "正在载入公司名录，请稍后再查询"
extern const std::string_view kRegistryUnreachableText;

}  // namespace corvane
