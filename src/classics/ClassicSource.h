#pragma once
// Where a name body taken from the classics stands: its line and the
// characters chosen from it, and the texts that show it (the citation, the
// line with the chosen characters marked, how they were taken).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classics/ClassicLines.h"

namespace corvane {

struct ClassicSource {
    std::uint32_t line = 0;
    // Byte offsets in the line of the body's characters, ascending; a body has at most 8.
    std::array<std::uint8_t, 8> offsets{};
    std::uint8_t count = 0;

    bool operator==(const ClassicSource&) const = default;
};

// True when the chosen characters follow one another in the line with nothing between.
bool takenAdjacent(const ClassicSource& source);
// "相连" or "隔字": how the row says the characters were taken.
std::string_view takingText(const ClassicSource& source);

// 《诗经·周南·关雎》, 屈原《楚辞·离骚》, 《大学》, 唐·李白《静夜思》, 宋·苏轼《水调歌头》.
std::string classicCitation(const ClassicLine& line);

// The line cut into pieces, each marked true when it is chosen characters.
std::vector<std::pair<std::string_view, bool>> lineSegments(const ClassicLines& lines, const ClassicSource& source);

// 「窈窕〔淑女〕，君子好逑」《诗经·周南·关雎》，相连取字 — plain text for the status bar and the reports.
std::string classicSourceNote(const ClassicLines& lines, const ClassicSource& source);
// The same as HTML (GBK): the chosen characters bold and red, every text escaped.
std::string classicSourceHtml(const ClassicLines& lines, const ClassicSource& source);

// The body's characters as they stand in the source (for a check that the source fits the body).
std::string sourceBody(const ClassicLines& lines, const ClassicSource& source);

// A line of the works that holds the body's characters one after another, the
// first in the order of the works; none when no line does. Uses the index.
std::optional<ClassicSource> findVerbatimSource(const ClassicLines& lines, std::string_view body);

}  // namespace corvane
