#include "knowledge/CharacterIndexes.h"

#include <string>

#include "text/TextOperations.h"

namespace corvane {
namespace {

constexpr std::string_view kCheckMark = "√";
constexpr std::string_view kElementTexts[] = {"未", "金", "木", "水", "火", "土"};

// Visits every character boundary (0-based), as the character-aligned search walks them.
template <typename Visit>
void forEachBoundary(std::string_view text, Visit&& visit)
{
    for (std::size_t i = 0; i < text.size(); i += characterLengthAt(text, i)) visit(i);
}

bool windowAt(std::string_view text, std::size_t i, std::size_t& code)
{
    if (i + 2 > text.size()) return false;
    code = codeOf(text.substr(i));
    return true;
}

// The bytes from `from` (a boundary) up to the next character-aligned `separator`, or to the end.
std::string_view fieldUpTo(std::string_view text, std::size_t from, std::string_view separator)
{
    if (from >= text.size()) return {};
    long at = findText(text, separator, static_cast<long>(from + 1));
    return at == -1 ? text.substr(from) : text.substr(from, static_cast<std::size_t>(at - 1) - from);
}

// Both "√"-keyed lists: calls read(code, keyEnd) for the first occurrence of each key "√" + X + "|".
template <typename Read>
StrokeColumn indexCheckMarkList(std::string_view table, Read&& read)
{
    StrokeColumn column;
    forEachBoundary(table, [&](std::size_t i) {
        if (i + 5 > table.size() || table.substr(i, 2) != kCheckMark || table[i + 4] != '|') return;
        std::size_t code = codeOf(table.substr(i + 2));
        if (column.held[code]) return;
        column.held[code] = true;
        column.counts[code] = read(i + 5);
    });
    return column;
}

}  // namespace

StrokeColumn indexNameCharStrokeList(std::string_view table)
{
    return indexCheckMarkList(table, [&](std::size_t keyEnd) { return readNumberField(fieldUpTo(table, keyEnd, "|")); });
}

StrokeColumn indexTraditionalStrokeList(std::string_view table)
{
    return indexCheckMarkList(table, [&](std::size_t keyEnd) {
        // The traditional form may end in the byte of "|" (東); the aligned search steps over it.
        std::string_view traditional = fieldUpTo(table, keyEnd, "|");
        std::size_t countStart = keyEnd + traditional.size() + 1;
        if (countStart > table.size()) return 0;
        return readNumberField(fieldUpTo(table, countStart, "|"));
    });
}

StrokeColumn indexKangxiStrokeList(std::string_view table)
{
    StrokeColumn column;
    forEachBoundary(table, [&](std::size_t i) {
        std::size_t code;
        if (!windowAt(table, i, code) || column.held[code]) return;
        column.held[code] = true;
        column.counts[code] = readNumberField(table.substr(i + 2, 2));
    });
    return column;
}

StrokeColumn indexStrokeGroupTable(std::string_view table)
{
    StrokeColumn column;
    constexpr std::size_t none = std::string_view::npos;
    std::size_t lastOpen = none;
    std::size_t lastClose = none;
    forEachBoundary(table, [&](std::size_t i) {
        std::size_t code;
        if (windowAt(table, i, code) && !column.held[code]) {
            column.held[code] = true;
            // The group number between the last "{" and the last "}" before the match.
            if (lastOpen != none && lastClose != none && lastClose > lastOpen) {
                column.counts[code] = readNumberField(table.substr(lastOpen + 1, lastClose - lastOpen - 1));
            }
        }
        if (table[i] == '{') lastOpen = i;
        if (table[i] == '}') lastClose = i;
    });
    return column;
}

std::string_view elementText(ElementClass element) { return kElementTexts[static_cast<std::size_t>(element)]; }

ElementClass elementCharacter(std::string_view twoBytes)
{
    for (std::size_t e = 1; e < std::size(kElementTexts); ++e) {
        if (twoBytes == kElementTexts[e]) return static_cast<ElementClass>(e);
    }
    return ElementClass::None;
}

std::vector<ElementClass> indexElementStrokeTable(std::string_view table)
{
    std::vector<ElementClass> elements(kCodeCount, ElementClass::None);
    std::vector<bool> seen(kCodeCount);
    // The nearest element character before the current boundary: the label of
    // the section, or an element character standing as a member.
    ElementClass nearest = ElementClass::None;
    forEachBoundary(table, [&](std::size_t i) {
        std::size_t code;
        if (!windowAt(table, i, code)) return;
        if (!seen[code]) {
            seen[code] = true;
            elements[code] = nearest;
        }
        if (static_cast<unsigned char>(table[i]) >= 0x80) {
            ElementClass here = elementCharacter(table.substr(i, 2));
            if (here != ElementClass::None) nearest = here;
        }
    });
    return elements;
}

PageColumn::PageColumn(std::string_view table) : m_table(table)
{
    std::vector<bool> seen(kCodeCount);
    std::array<bool, 128> seenAscii{};
    forEachBoundary(table, [&](std::size_t i) {
        auto byte = static_cast<unsigned char>(table[i]);
        // A single-byte key: the ASCII character itself, then "|".
        if (byte < 0x80 && i + 1 < table.size() && table[i + 1] == '|' && !seenAscii[byte]) {
            seenAscii[byte] = true;
            m_ascii[byte] = spanFrom(i + 2);
        }
        // A 2-byte key: whatever two bytes start here, then "|".
        std::size_t code;
        if (i + 3 <= table.size() && windowAt(table, i, code) && table[i + 2] == '|' && !seen[code]) {
            seen[code] = true;
            m_twoByte[code] = spanFrom(i + 3);
        }
    });
}

PageColumn::Span PageColumn::spanFrom(std::size_t pageStart) const
{
    std::string_view page = fieldUpTo(m_table, pageStart, "\r\n");
    return {static_cast<std::uint32_t>(pageStart), static_cast<std::uint32_t>(page.size())};
}

std::string_view PageColumn::page(std::string_view key) const
{
    Span span;
    if (key.size() == 2) span = m_twoByte[codeOf(key)];
    else if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x80) span = m_ascii[static_cast<unsigned char>(key[0])];
    return m_table.substr(span.offset, span.length);
}

}  // namespace corvane
