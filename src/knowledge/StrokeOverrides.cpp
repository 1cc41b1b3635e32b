#include "knowledge/StrokeOverrides.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "knowledge/CharacterIndexes.h"
#include "knowledge/CharacterLookups.h"
#include "text/TextOperations.h"

namespace corvane {
namespace {

std::atomic<const StrokeOverrides*> g_published{nullptr};

// Every text ever published stays alive: a reader may still hold an earlier one.
std::mutex g_keptMutex;
std::vector<std::unique_ptr<const StrokeOverrides>>& keptOverrides()
{
    static auto* kept = new std::vector<std::unique_ptr<const StrokeOverrides>>;
    return *kept;
}

}  // namespace

std::optional<int> StrokeOverrides::countOf(std::string_view character) const
{
    if (character.size() < 2 || counts.empty()) return std::nullopt;
    auto found = counts.find(static_cast<std::uint16_t>(codeOf(character)));
    if (found == counts.end()) return std::nullopt;
    return found->second;
}

StrokeOverrides parseStrokeOverrides(std::string text)
{
    StrokeOverrides overrides;
    overrides.text = std::move(text);
    std::string_view view = overrides.text;
    // Character boundaries of "/" in order: the entry's count runs up to the first one after its key.
    std::vector<std::size_t> slashes;
    std::vector<std::pair<std::size_t, std::size_t>> keys;  // (code, key end), first occurrences
    for (std::size_t i = 0; i < view.size(); i += characterLengthAt(view, i)) {
        if (view[i] == '/') slashes.push_back(i);
        if (i + 3 <= view.size() && view[i + 2] == '-') {
            std::size_t code = codeOf(view.substr(i));
            if (overrides.counts.emplace(static_cast<std::uint16_t>(code), 0).second) keys.emplace_back(code, i + 3);
        }
    }
    for (auto [code, keyEnd] : keys) {
        auto slash = std::lower_bound(slashes.begin(), slashes.end(), keyEnd);
        if (slash == slashes.end()) continue;  // no closing "/": the entry reads 0
        overrides.counts[static_cast<std::uint16_t>(code)] = readNumberField(view.substr(keyEnd, *slash - keyEnd));
    }
    return overrides;
}

const StrokeOverrides* currentStrokeOverrides() { return g_published.load(std::memory_order_acquire); }

void publishStrokeOverrideText(std::string text)
{
    auto overrides = std::make_unique<const StrokeOverrides>(parseStrokeOverrides(std::move(text)));
    std::lock_guard<std::mutex> lock(g_keptMutex);
    const StrokeOverrides* published = overrides.get();
    keptOverrides().push_back(std::move(overrides));
    g_published.store(published, std::memory_order_release);
}

std::string strokeOverrideText()
{
    const StrokeOverrides* overrides = currentStrokeOverrides();
    return overrides ? overrides->text : std::string();
}

}  // namespace corvane
