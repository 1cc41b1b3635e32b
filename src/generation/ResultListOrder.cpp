#include "generation/ResultListOrder.h"

#include <algorithm>
#include <bit>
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

// The bits of a number, turned so that they compare as the numbers do.
std::uint64_t numberKey(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return bits >> 63 ? ~bits : bits | std::uint64_t{1} << 63;
}

// The text a column sorts by. The traditional form reads as the simplified name
// it was made from, character for character, and most traditional characters
// have no place of their own in the pinyin table.
std::string_view sortedText(const CandidateName& row, int column)
{
    return column == TraditionalFormColumn ? row.fullName() : row.field(column);
}

constexpr std::size_t kHeadPlaces = 4;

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
    clear();
    m_count = rows.size();
    if (!sortsByValue(m_column)) return;
    m_numeric = resultColumns()[static_cast<std::size_t>(m_column)].numeric;
    addKeys(rows);

    // Sorted as pairs side by side in memory, the key that mostly decides beside its row.
    struct Entry {
        std::uint64_t key;
        std::uint32_t row;
    };
    std::vector<Entry> entries(rows.size());
    for (std::uint32_t row = 0; row < rows.size(); ++row) entries[row] = {orientedKey(row), row};
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (a.key != b.key) return a.key < b.key;
        if (!m_numeric) {
            const int order = compareTexts(a.row, b.row);
            if (order != 0) return m_descending ? order > 0 : order < 0;
        }
        return a.row < b.row;
    });
    m_order.resize(rows.size());
    for (std::size_t shown = 0; shown < entries.size(); ++shown) m_order[shown] = entries[shown].row;
    m_placed = m_order.size();
}

void ResultListOrder::appendRows(const std::vector<CandidateName>& rows)
{
    if (sorted() && rows.size() > m_count) {
        addKeys(rows);
        for (std::size_t row = m_count; row < rows.size(); ++row) m_order.push_back(static_cast<std::uint32_t>(row));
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
    m_keys = {};
    m_places = {};
    m_placeEnds = {};
    m_sharedPlaces = 0;
}

void ResultListOrder::addKeys(const std::vector<CandidateName>& rows)
{
    const std::size_t first = m_keys.size();
    if (first >= rows.size()) return;
    m_keys.reserve(rows.size());
    if (m_numeric) {
        for (std::size_t row = first; row < rows.size(); ++row)
            m_keys.push_back(numberKey(numberIn(sortedText(rows[row], m_column))));
        return;
    }
    m_placeEnds.reserve(rows.size());
    for (std::size_t row = first; row < rows.size(); ++row) {
        appendPinyinOrder(sortedText(rows[row], m_column), m_places);
        m_placeEnds.push_back(static_cast<std::uint32_t>(m_places.size()));
    }
    // The rows of one list mostly share their beginning (the region prefix): the
    // key is taken from the places after it. A row that shares less makes every key anew.
    std::size_t shared = first == 0 ? placesOf(0).size() : m_sharedPlaces;
    const std::span<const std::uint16_t> firstRow = placesOf(0);
    for (std::size_t row = first; row < rows.size(); ++row) {
        const std::span<const std::uint16_t> places = placesOf(row);
        const std::size_t length = std::min({shared, places.size(), firstRow.size()});
        shared = static_cast<std::size_t>(
            std::mismatch(places.begin(), places.begin() + static_cast<long>(length), firstRow.begin()).first -
            places.begin());
    }
    const std::size_t remade = first > 0 && shared < m_sharedPlaces ? 0 : first;
    m_sharedPlaces = shared;
    m_keys.resize(remade);
    for (std::size_t row = remade; row < rows.size(); ++row) m_keys.push_back(headKey(row));
}

std::span<const std::uint16_t> ResultListOrder::placesOf(std::size_t row) const
{
    const std::size_t start = row == 0 ? 0 : m_placeEnds[row - 1];
    return {m_places.data() + start, m_placeEnds[row] - start};
}

// The places after the shared beginning, four of them, each one up (0: the text has ended).
std::uint64_t ResultListOrder::headKey(std::size_t row) const
{
    const std::span<const std::uint16_t> places = placesOf(row);
    std::uint64_t key = 0;
    for (std::size_t k = 0; k < kHeadPlaces; ++k) {
        const std::size_t at = m_sharedPlaces + k;
        key = key << 16 | (at < places.size() ? places[at] + 1u : 0u);
    }
    return key;
}

std::uint64_t ResultListOrder::orientedKey(std::size_t row) const
{
    return m_descending ? ~m_keys[row] : m_keys[row];
}

int ResultListOrder::compareTexts(std::uint32_t a, std::uint32_t b) const
{
    const std::span<const std::uint16_t> placesA = placesOf(a);
    const std::span<const std::uint16_t> placesB = placesOf(b);
    const auto [atA, atB] = std::mismatch(placesA.begin(), placesA.end(), placesB.begin(), placesB.end());
    if (atA != placesA.end() && atB != placesB.end()) return *atA < *atB ? -1 : 1;
    return (atA != placesA.end()) - (atB != placesB.end());
}

bool ResultListOrder::shownBefore(std::uint32_t a, std::uint32_t b) const
{
    const std::uint64_t keyA = orientedKey(a);
    const std::uint64_t keyB = orientedKey(b);
    if (keyA != keyB) return keyA < keyB;
    if (!m_numeric) {
        const int order = compareTexts(a, b);
        if (order != 0) return m_descending ? order > 0 : order < 0;
    }
    return a < b;
}

}  // namespace corvane
