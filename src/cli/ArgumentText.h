#pragma once
// Reading command-line text into the program's GBK. The terminal may hand us
// anything; a name the windows could never hold is refused here, with a message
// that says which byte or character is at fault, instead of being rated as "?".

#include <string>
#include <string_view>

namespace corvane::cli {

enum class ArgumentEncoding { Utf8, Gbk };

struct ArgumentText {
    std::string gbk;      // the text in GBK, valid only when problem is empty
    std::string problem;  // UTF-8, e.g. "holds the control character 0x09"; empty when the text is fine
};

// Decodes `raw` (typed in `encoding`) to GBK. Refused: invalid UTF-8 or GBK,
// characters GBK cannot hold, and control characters (CR, LF and tab are let
// through when `multiLine`, as a multi-line edit box holds them).
ArgumentText readArgumentText(std::string_view raw, ArgumentEncoding encoding, bool multiLine);

// The text as a terminal can show it: control characters, bytes that start
// no character of the encoding and GBK pairs GBK leaves undefined as \t, \n,
// \r or \xHH.
std::string showArgument(std::string_view raw, ArgumentEncoding encoding);

}  // namespace corvane::cli
