#include "tools/NameLinks.h"

#include "text/TextOperations.h"

namespace corvane {
namespace {



// Plain byte search: the address is ASCII once the view has encoded it.
std::string afterFirst(std::string_view text, std::string_view key)
{
    std::size_t at = text.find(key);
    return at == std::string_view::npos ? std::string() : std::string(text.substr(at + key.size()));
}

}  // namespace



std::string htmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        // Only a real GBK pair is copied whole: a stray lead byte must not carry a
        // "<" past the escaping (its trail bytes are all 0x40 or above).
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) {
            auto trail = static_cast<unsigned char>(text[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) length = 2;
        }
        if (length == 2) {
            out.append(text.substr(i, 2));
        } else {
            switch (text[i]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += text[i];
            }
        }
        i += length;
    }
    return out;
}

std::string favouriteLink(std::string_view body) { return "ok.htm?name=" + percentEncode(body); }

std::string dictionaryLink(std::string_view character) { return "zidian.htm?word=" + percentEncode(character); }

NameLink parseNameLink(std::string_view target)
{
    NameLink link;
    if (containsTextNoCase(target, "ok.htm")) {
        link.action = NameLinkAction::Favourite;
        link.value = percentDecode(afterFirst(target, "name="));
    } else if (containsText(target, "zidian.htm")) {
        link.action = NameLinkAction::Dictionary;
        link.value = percentDecode(afterFirst(target, "word="));
    }
    return link;
}

}  // namespace corvane
