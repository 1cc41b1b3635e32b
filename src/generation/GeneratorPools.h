#pragma once
// The texts the auto modes draw from, and their splitting into draw units.

#include <string_view>
#include <vector>

namespace corvane {

struct GeneratorPools {
    std::string_view shortNamePool;  // single characters for two-character bodies
    std::string_view longNamePool;   // single characters for longer bodies and random pairs
    std::string_view wordPool;       // two-character words, no separators
    std::string_view leadCharPool;   // first characters of three-character word bodies
};

// The pools compiled into the program.
const GeneratorPools& builtInPools();

// The text's 2-byte characters (a trailing odd byte is ignored).
std::vector<std::string_view> splitCharacters(std::string_view pool);
// The text's 4-byte units (a trailing partial unit is ignored).
std::vector<std::string_view> splitUnits(std::string_view pool);

}  // namespace corvane
