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

}  // namespace corvane
