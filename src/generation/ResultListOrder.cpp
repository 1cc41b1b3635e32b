#include "generation/ResultListOrder.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "knowledge/PinyinOrder.h"

namespace corvane {
namespace {

// A field that holds no number sorts below every number.
double numberIn(std::string_view field)
{
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end == field.data()) return -std::numeric_limits<double>::infinity();
    return value;
}

// The text a column sorts by. The traditional form reads as the simplified name
// it was made from, character for character, and most traditional characters
// have no place of their own in the pinyin table.
std::string_view sortedText(const CandidateName& row, int column)
{
    return column == TraditionalFormColumn ? row.fullName() : row.field(column);
}

}  // namespace

bool ResultListOrder::sortsByValue(int column)
{
    return column >= 0 && column < ResultColumnCount && column != RowNumberColumn;
}

std::size_t ResultListOrder::rowAt(std::size_t shown) const
{
    if (sorted()) return m_order[shown];
    return m_descending ? m_count - 1 - shown : shown;
}

std::size_t ResultListOrder::shownAt(std::size_t row) const
{
    if (!sorted()) return m_descending ? m_count - 1 - row : row;
    const auto at = std::lower_bound(m_order.begin(), m_order.end(), static_cast<std::uint32_t>(row),
                                     [this](std::uint32_t a, std::uint32_t b) { return shownBefore(a, b); });
    return static_cast<std::size_t>(at - m_order.begin());
}

void ResultListOrder::sortBy(const std::vector<CandidateName>& rows, int column, bool descending)
{
    m_column = column >= 0 && column < ResultColumnCount ? column : kNoColumn;
    m_descending = descending;
    m_count = rows.size();
    m_order.clear();
    m_numbers.clear();
    m_places.clear();
    m_placeEnds.clear();
    m_placed = 0;
    if (!sortsByValue(m_column)) return;
    m_numeric = resultColumns()[static_cast<std::size_t>(m_column)].numeric;
    if (m_numeric) m_numbers.reserve(rows.size());
    else m_placeEnds.reserve(rows.size());
    for (const CandidateName& row : rows) appendKeys(row);
    m_order.resize(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) m_order[row] = static_cast<std::uint32_t>(row);
    std::sort(m_order.begin(), m_order.end(), [this](std::uint32_t a, std::uint32_t b) { return shownBefore(a, b); });
    m_placed = m_order.size();
}

void ResultListOrder::appendRows(const std::vector<CandidateName>& rows)
{
    if (!sorted()) {
        m_count = rows.size();
        return;
    }
    for (std::size_t row = m_count; row < rows.size(); ++row) {
        appendKeys(rows[row]);
        m_order.push_back(static_cast<std::uint32_t>(row));
    }
    m_count = rows.size();
}

void ResultListOrder::placeAppendedRows()
{
    if (m_placed == m_order.size()) return;
    const auto shownBefore = [this](std::uint32_t a, std::uint32_t b) { return this->shownBefore(a, b); };
    const auto middle = m_order.begin() + static_cast<long>(m_placed);
    std::sort(middle, m_order.end(), shownBefore);
    std::inplace_merge(m_order.begin(), middle, m_order.end(), shownBefore);
    m_placed = m_order.size();
}

void ResultListOrder::clear()
{
    m_count = 0;
    m_placed = 0;
    // Released, not kept: an emptied list of a hundred thousand rows gives its memory back.
    m_order = {};
    m_numbers = {};
    m_places = {};
    m_placeEnds = {};
}

void ResultListOrder::appendKeys(const CandidateName& row)
{
    const std::string_view text = sortedText(row, m_column);
    if (m_numeric) {
        m_numbers.push_back(numberIn(text));
    } else {
        appendPinyinOrder(text, m_places);
        m_placeEnds.push_back(static_cast<std::uint32_t>(m_places.size()));
    }
}

int ResultListOrder::compareKeys(std::uint32_t a, std::uint32_t b) const
{
    if (m_numeric) return m_numbers[a] < m_numbers[b] ? -1 : m_numbers[b] < m_numbers[a] ? 1 : 0;
    const std::uint16_t* placeA = m_places.data() + (a == 0 ? 0 : m_placeEnds[a - 1]);
    const std::uint16_t* endA = m_places.data() + m_placeEnds[a];
    const std::uint16_t* placeB = m_places.data() + (b == 0 ? 0 : m_placeEnds[b - 1]);
    const std::uint16_t* endB = m_places.data() + m_placeEnds[b];
    for (; placeA != endA && placeB != endB; ++placeA, ++placeB)
        if (*placeA != *placeB) return *placeA < *placeB ? -1 : 1;
    return (placeA != endA) - (placeB != endB);
}

bool ResultListOrder::shownBefore(std::uint32_t a, std::uint32_t b) const
{
    const int order = compareKeys(a, b);
    if (order != 0) return m_descending ? order > 0 : order < 0;
    return a < b;
}

}  // namespace corvane
