// Checks the character-aligned search and replace against a plain reference on
// random texts and keys: the input is split at its first 0x00 into text and key.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/TextOperations.h"

namespace {

// Reference: every character boundary, tested by plain comparison.
long referenceFind(const std::string& text, const std::string& key)
{
    if (text.empty()) return -1;
    if (key.empty()) return 1;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, key.size(), key) == 0) return static_cast<long>(i + 1);
        i += (static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size()) ? 2 : 1;
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string text = input.substr(0, split);
    std::string key = split == std::string::npos ? std::string() : input.substr(split + 1, 6);

    long first = corvane::findText(text, key);
    if (first != referenceFind(text, key)) std::abort();
    long last = corvane::findLastText(text, key);
    if ((first == -1) != (last == -1) || last < first) std::abort();
    if (corvane::replaceAllText(text, key, key) != text) std::abort();
    std::string deleted = corvane::deleteAllText(text, key);
    if (first != -1 && !key.empty() && deleted.size() >= text.size()) std::abort();
    corvane::findTextNoCase(text, key);
    corvane::deleteAllTextNoCase(text, key);
    corvane::readNumberField(text);
    corvane::textBefore(text, key);
    corvane::textAfter(text, key);
    return 0;
}
