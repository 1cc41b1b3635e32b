// Fuzzes the registry file parser on arbitrary file contents: the bytes are
// decoded (UTF-8 or GBK) and indexed as a registry file is. Every name kept is
// whole GBK, non-empty, at most kMaxNameBytes, one line without blanks around
// it, and kept once; a query finds the names a plain walk over them finds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <string>
#include <string_view>

#include "content/CompanyRegistry.h"
#include "content/RegistryFileText.h"
#include "platform/GbkConversion.h"
#include "registration/GbkCharacters.h"

namespace {

// Whole GBK characters, no control characters but tab (and the line breaks when `lines`).
bool isCleanGbk(std::string_view text, bool lines)
{
    bool clean = true;
    corvane::registration::forEachGbkCharacter(text, [&](const corvane::registration::GbkCharacter& character, bool valid) {
        const bool lineBreak = character.code == '\n' || character.code == '\r';
        const bool control = character.code < 0x20 || character.code == 0x7F;
        clean = clean && valid && (!control || character.code == '\t' || (lines && lineBreak));
    });
    return clean;
}

// The first and the last character of a name.
std::pair<std::string_view, std::string_view> ends(std::string_view name)
{
    std::pair<std::string_view, std::string_view> found;
    corvane::registration::forEachGbkCharacter(name, [&](const corvane::registration::GbkCharacter& character, bool) {
        if (found.first.empty()) found.first = character.bytes;
        found.second = character.bytes;
    });
    return found;
}

bool isBlank(std::string_view character)
{
    static const std::string fullWidthSpace = corvane::utf8ToGbk("　");
    return character == " " || character == "\t" || character == fullWidthSpace;
}

// The names holding `key` on a character boundary, as the query must list them.
corvane::CompanyRegistry::Matches plainScan(const corvane::CompanyRegistry& registry, std::string_view key)
{
    corvane::CompanyRegistry::Matches matches;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const std::string_view name = registry.name(i);
        bool found = false;
        corvane::registration::forEachGbkCharacter(name, [&](const corvane::registration::GbkCharacter& character, bool) {
            const auto at = static_cast<std::size_t>(character.bytes.data() - name.data());
            found = found || name.substr(at).starts_with(key);
        });
        if (!found) continue;
        if (matches.names.size() == corvane::CompanyRegistry::kMaxMatches) {
            matches.more = true;
            break;
        }
        matches.names.push_back(name);
    }
    return matches;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    corvane::registration::RegistryText text = corvane::registration::decodeRegistryText(bytes);
    if (text.droppedBytes > size || text.gbk.size() > size) std::abort();
    if (!isCleanGbk(text.gbk, true)) std::abort();

    const corvane::CompanyRegistry registry(std::move(text));
    const corvane::RegistryLoadSummary& summary = registry.summary();
    if (summary.names != registry.size()) std::abort();
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const std::string_view name = registry.name(i);
        if (name.empty() || name.size() > corvane::CompanyRegistry::kMaxNameBytes || !isCleanGbk(name, false)) std::abort();
        if (isBlank(ends(name).first) || isBlank(ends(name).second)) std::abort();
        if (!seen.insert(name).second) std::abort();
    }

    // Keys: each name (up to a few), its first two characters, and the input's last bytes.
    std::set<std::string> keys;
    for (std::size_t i = 0; i < registry.size() && i < 8; ++i) {
        const std::string_view name = registry.name(i);
        keys.emplace(name);
        std::size_t two = 0;
        for (int k = 0; k < 2 && two < name.size(); ++k) two += static_cast<unsigned char>(name[two]) >= 0x80 ? 2 : 1;
        keys.emplace(name.substr(0, two));
    }
    keys.insert(bytes.substr(size > 6 ? size - 6 : 0));
    for (const std::string& key : keys) {
        const corvane::CompanyRegistry::Matches indexed = registry.query(key);
        const corvane::CompanyRegistry::Matches scanned = plainScan(registry, corvane::registration::validGbkPart(key));
        if (corvane::registration::validGbkPart(key).empty()) {
            if (!indexed.names.empty()) std::abort();
            continue;
        }
        if (indexed.names != scanned.names || indexed.more != scanned.more) std::abort();
    }
    return 0;
}
