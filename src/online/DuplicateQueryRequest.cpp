#include "online/DuplicateQueryRequest.h"

#include "shell/ProductInfo.h"
#include "text/CharacterSets.h"
#include "text/TextOperations.h"

#include "text/PercentEncoding.h"

namespace corvane {

std::string cleanDuplicateQueryText(std::string_view gbk)
{
    std::string cleaned = deleteCharactersOf(gbk, DuplicateQueryCleanSet);
    // Line breaks and tabs of a pasted text (a single-byte control byte is never a trail byte of GBK).
    std::erase_if(cleaned, [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; });
    return cleaned;
}

std::string duplicateQueryAddress(std::string_view base, std::string_view keyGbk)
{
    std::string address(base);
    address.append(BuildMarker).append("/companyname_gs/list.asp?key=");
    return address + percentEncode(keyGbk);
}

std::string duplicateQueryAnswerLines(std::string_view answer) { return replaceAllText(answer, "<br>", "\r\n"); }

std::string registryStateAddress(std::string_view base)
{
    std::string address(base);
    return address.append(BuildMarker).append("/companyname_gs/registry.asp");
}

RegistryStatus readRegistryStatus(std::string_view answer)
{
    RegistryStatus status;
    while (!answer.empty()) {
        const std::size_t end = answer.find('\n');
        std::string_view line = answer.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with("state=")) status.state = line.substr(6);
        else if (line.starts_with("text=")) status.text = line.substr(5);
        if (end == std::string_view::npos) break;
        answer.remove_prefix(end + 1);
    }
    for (const char* known : {"loaded", "unreachable", "loading", "none", "refused"})
        if (status.state == known) return status;
    return {};
}

}  // namespace corvane
