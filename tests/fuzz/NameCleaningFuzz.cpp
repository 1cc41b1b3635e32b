// Fuzzes the cleaning of typed names and the rating built on it. The input is
// PREFIX [0x00 BODY [0x00 SUFFIX]]. Cleaning only ever removes characters; for
// valid GBK (without the euro sign 0x80) nothing removable is left and a second
// cleaning changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "evaluation/EvaluationReport.h"
#include "platform/GbkConversion.h"
#include "text/CharacterSets.h"
#include "text/TextSlices.h"

namespace {

std::string_view nextField(std::string_view& rest)
{
    std::size_t end = rest.find('\0');
    std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view prefix = nextField(rest), body = nextField(rest), suffix = rest;

    const std::string cleaned = corvane::cleanNameInput(body);
    if (cleaned.size() > body.size()) std::abort();
    // The character walk reads CP936's single-byte euro sign 0x80 as a lead byte.
    if (corvane::isValidGbk(body) && body.find('\x80') == std::string_view::npos) {
        corvane::forEachCharacter(cleaned, [](std::string_view character) {
            if (character.size() == 1 && corvane::NameRemovalSet.find(foldAscii(character[0])) != std::string_view::npos)
                std::abort();
        });
        if (corvane::cleanNameInput(cleaned) != cleaned) std::abort();
    }

    if (size <= 256) {
        corvane::EvaluationReport report = corvane::evaluateName(prefix, body, suffix, true);
        if (report.cleanedBody != cleaned) std::abort();
        if (report.cleanedBody.empty() != report.page.empty()) std::abort();
    }
    return 0;
}
