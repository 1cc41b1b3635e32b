#pragma once
// The links of the name viewer's pages and what a click on one asks for.
//
// Names stand in the pages HTML-escaped where they are text and percent-encoded
// (GBK bytes) where they are part of a link, so no name can add markup or
// another link. A clicked link reports its address with the query still
// percent-encoded; parseNameLink decodes it back to the GBK bytes.

#include <string>
#include <string_view>

#include "text/PercentEncoding.h"

namespace corvane {

// & < > " ' as entities; double-byte characters are copied whole.
std::string htmlEscape(std::string_view text);

// "ok.htm?name=" + encoded body / "zidian.htm?word=" + encoded character.
std::string favouriteLink(std::string_view body);
std::string dictionaryLink(std::string_view character);

enum class NameLinkAction {
    None,        // let the navigation proceed (the generated pages themselves)
    Favourite,   // add (result-list page) or remove (favourites page) `value`
    Dictionary,  // look `value` up in the dictionary window
};

struct NameLink {
    NameLinkAction action = NameLinkAction::None;
    std::string value;  // GBK bytes
};

// The action of a navigation to `target`, the address as the view reports it with
// its query still percent-encoded (from Qt: QUrl::toEncoded(); a decoding view
// would read the GBK bytes as UTF-8):
// an address holding "ok.htm" (any case) gives the text after the first "name=",
// one holding "zidian.htm" the text after the first "word=", both percent-decoded.
NameLink parseNameLink(std::string_view target);

}  // namespace corvane
