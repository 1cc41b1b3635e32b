#pragma once
// The order the result list shows its rows in: the generation order, or sorted
// by one column, ascending or descending. Numbers sort as numbers, texts by
// pinyin (knowledge/PinyinOrder.h); rows of equal value keep the generation
// order in both directions. The rows themselves stay in generation order; this
// is the map from a shown row to a row of that vector.
//
// The rows of a list are only appended (a run, a rebuild) or all removed. The
// chosen column and direction outlive both, so a rebuilt list comes back in the
// order the user chose. Each row's sort key is taken once, when the column is
// chosen or the row arrives.

#include <cstdint>
#include <span>
#include <vector>

#include "generation/CandidateName.h"

namespace corvane {

class ResultListOrder {
public:
    // No column: the generation order, which is also the order of 编号.
    static constexpr int kNoColumn = -1;

    int column() const { return m_column; }
    bool descending() const { return m_descending; }
    // Sorted by a column whose order is not the generation order.
    bool sorted() const { return sortsByValue(m_column); }
    std::size_t size() const { return m_count; }

    // The index into the rows of the row shown at `shown` (below size()).
    std::size_t rowAt(std::size_t shown) const;
    // Where row `row` (below size()) is shown; the rows must be in place.
    std::size_t shownAt(std::size_t row) const;

    // Sorts every row of `rows` by `column` (kNoColumn and 编号: the generation order).
    void sortBy(const std::vector<CandidateName>& rows, int column, bool descending);
    // `rows` gained rows at its end: in generation order they take their places
    // at once (last, or first when descending); in a sorted list they are shown
    // last until placeAppendedRows.
    void appendRows(const std::vector<CandidateName>& rows);
    // Moves the appended rows of a sorted list to their places.
    void placeAppendedRows();
    // Every row was removed; the column and direction stay.
    void clear();

private:
    static bool sortsByValue(int column);
    // The keys of the rows from the first without one up to the last of `rows`.
    void addKeys(const std::vector<CandidateName>& rows);
    std::span<const std::uint16_t> placesOf(std::size_t row) const;
    std::uint64_t headKey(std::size_t row) const;
    // The row's key turned for the direction: smaller is shown first.
    std::uint64_t orientedKey(std::size_t row) const;
    int compareTexts(std::uint32_t a, std::uint32_t b) const;
    bool shownBefore(std::uint32_t a, std::uint32_t b) const;

    int m_column = kNoColumn;
    bool m_descending = false;
    std::size_t m_count = 0;
    std::size_t m_placed = 0;            // rows of m_order in their places
    std::vector<std::uint32_t> m_order;  // rows as shown when sorted
    bool m_numeric = false;
    // Per row: its number, or for a text the first places after the beginning all rows share.
    std::vector<std::uint64_t> m_keys;
    // Per row its text's pinyin places, one row after another; a text's key leaves ties to these.
    std::vector<std::uint16_t> m_places;
    std::vector<std::uint32_t> m_placeEnds;
    std::size_t m_sharedPlaces = 0;
};

}  // namespace corvane
