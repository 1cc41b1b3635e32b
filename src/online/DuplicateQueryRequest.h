#pragma once
// The duplicate-name query as the desktop program asks it: the typed text is
// cleaned of digits, letters and marks, sent as the key of the content
// server's query address, and the answer's "<br>" become line breaks.

#include <string>
#include <string_view>

namespace corvane {

// The text without the characters of DuplicateQueryCleanSet (letters in either
// case), and without control characters: the line breaks and tabs a paste
// brings into the box. Walks whole GBK characters, so a trail byte that looks
// like a letter or a mark is never cut out of a Chinese character.
std::string cleanDuplicateQueryText(std::string_view gbk);

// `base` + BuildMarker + "/companyname_gs/list.asp?key=" + the key's GBK bytes
// percent-encoded (every byte but A-Z a-z 0-9 - . _ ~), so no key can change
// the address's path or add a parameter; the server decodes the same bytes.
std::string duplicateQueryAddress(std::string_view base, std::string_view keyGbk);

// The answer with every "<br>" replaced by CR LF.
std::string duplicateQueryAnswerLines(std::string_view answer);

// Where the content server tells which company registry answers its queries.
std::string registryStateAddress(std::string_view base);

// What that address answered: `state` is loaded, unreachable, loading, none or
// refused ("" when the answer is none of these, e.g. a server that has no such
// page); `text` the line to show (GBK).
struct RegistryStatus {
    std::string state;
    std::string text;
};
RegistryStatus readRegistryStatus(std::string_view answer);

}  // namespace corvane
