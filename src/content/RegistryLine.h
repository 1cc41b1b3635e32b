#pragma once
// One line of a registry file read on its own, for an import that streams a
// file far larger than memory: the encoding is decided for the whole file
// first (RegistryEncodingVote, as decodeRegistryText decides it), then each line becomes a
// name as the in-memory registry would keep it (blanks around it trimmed), or
// is set aside with the reason. Unlike the in-memory load, a line with junk
// bytes is set aside whole: a shared registry never holds half a line.

#include <cstddef>
#include <string>
#include <string_view>

#include "content/RegistryFileText.h"

namespace corvane::registration {

enum class RegistryLineKind {
    Name,
    Blank,
    TooLong,      // longer than a company name can be
    OddBytes,     // bytes that start no character of the encoding, or control characters
    OutsideGbk,   // a UTF-8 character GBK cannot hold
};

// The line (without its line break) as a name in GBK, in `nameGbk` when Name.
RegistryLineKind readRegistryLine(std::string_view line, RegistryEncoding encoding, std::string& nameGbk);

// Why a line was set aside (GBK), for the import's report.
std::string registryLineProblem(RegistryLineKind kind);

}  // namespace corvane::registration
