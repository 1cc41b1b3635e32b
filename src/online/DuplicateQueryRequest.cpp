#include "online/DuplicateQueryRequest.h"

#include "shell/ProductInfo.h"
#include "text/CharacterSets.h"
#include "text/TextOperations.h"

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
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address(base);
    address.append(BuildMarker).append("/companyname_gs/list.asp?key=");
    for (const char byte : keyGbk) {
        const auto value = static_cast<unsigned char>(byte);
        const bool unreserved = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z') ||
                                (value >= '0' && value <= '9') || value == '-' || value == '.' || value == '_' ||
                                value == '~';
        if (unreserved) {
            address.push_back(byte);
        } else {
            address.push_back('%');
            address.push_back(kHex[value >> 4]);
            address.push_back(kHex[value & 0x0F]);
        }
    }
    return address;
}

std::string duplicateQueryAnswerLines(std::string_view answer) { return replaceAllText(answer, "<br>", "\r\n"); }

}  // namespace corvane
