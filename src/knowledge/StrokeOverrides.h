#pragma once
// The stroke-count corrections the update check may deliver: entries of a
// character, "-", the Kangxi count and "/" ("张-11/"). The text is parsed into a
// map when it is published, so a lookup with corrections present stays cheap.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane {

struct StrokeOverrides {
    std::string text;
    // The count of each 2-byte key X + "-" at its first occurrence; an entry
    // without a "/" after it reads 0.
    std::unordered_map<std::uint16_t, std::int32_t> counts;

    std::optional<int> countOf(std::string_view character) const;
};

StrokeOverrides parseStrokeOverrides(std::string text);

// The published corrections, or nullptr before anything was published. Lock-free;
// a published text stays valid until the program ends, so the pointer names one
// publication: whatever remembers stroke counts keeps the pointer it counted
// under and forgets its counts when the pointer differs.
const StrokeOverrides* currentStrokeOverrides();

}  // namespace corvane
