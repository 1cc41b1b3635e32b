#pragma once
// The character lookups read straight off the raw table texts by their linear
// search rules, with nothing indexed: the reference the program's lookups are
// compared with, in the tests and the benchmark only. Every key is searched
// character-aligned (a byte of 0x80 or above starts a 2-byte character) and the
// first occurrence counts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/CharacterLookups.h"
#include "knowledge/CharacterTables.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"

namespace corvane::testing {

// The raw texts of the six text tables; the program's own by default.
struct LiteralTableTexts {
    std::string_view nameCharStrokeList = CharacterTables::nameCharStrokeList();
    std::string_view traditionalStrokeList = CharacterTables::traditionalStrokeList();
    std::string_view kangxiStrokeList = CharacterTables::kangxiStrokeList();
    std::string_view elementStrokeTable = CharacterTables::elementStrokeTable();
    std::string_view strokeGroupTable = CharacterTables::strokeGroupTable();
    std::string_view dictionaryIndex = CharacterTables::dictionaryIndex();
};

class LiteralCharacterRules {
public:
    // Plain walks every table with findText, as the rules read. BoundaryMap finds
    // the same first aligned occurrence faster (a byte search, then a check
    // against the table's precomputed character boundaries), for tests that
    // look up tens of thousands of keys.
    enum class Search { Plain, BoundaryMap };

    using Texts = LiteralTableTexts;

    explicit LiteralCharacterRules(Search search = Search::Plain, const Texts& texts = Texts{})
        : m_search(search),
          m_nameChar(texts.nameCharStrokeList),
          m_traditional(texts.traditionalStrokeList),
          m_kangxi(texts.kangxiStrokeList),
          m_elements(texts.elementStrokeTable),
          m_groups(texts.strokeGroupTable),
          m_dictionary(texts.dictionaryIndex)
    {
        if (search == Search::BoundaryMap) {
            for (Table* table : {&m_nameChar, &m_traditional, &m_kangxi, &m_elements, &m_groups, &m_dictionary}) {
                table->boundaries.assign(table->text.size() + 1, false);
                for (std::size_t i = 0; i < table->text.size(); i += characterLengthAt(table->text, i)) {
                    table->boundaries[i] = true;
                }
            }
        }
    }

    static int simplifiedStrokes(std::string_view x)
    {
        if (x.size() < 2) return -1;
        unsigned first = static_cast<unsigned char>(x[0]);
        unsigned second = static_cast<unsigned char>(x[1]);
        if (first < 0xB0 || first > 0xF7 || second < 0xA1 || second > 0xFE) return -1;
        return CharacterTables::simplifiedStrokeArray()[(first - 0xB0) * 94 + (second - 0xA1)];
    }

    // "√" + X + "|"; the count is the text up to the next "|".
    std::optional<int> nameCharStrokes(std::string_view x) const
    {
        std::string key = std::string(kCheckMark) + std::string(x) + "|";
        std::size_t at = find(m_nameChar, key);
        if (at == npos) return std::nullopt;
        return readNumberField(upTo(m_nameChar, at + key.size(), "|"));
    }

    // "√" + X + "|"; skip the traditional form and its "|", the count is the next field.
    std::optional<int> traditionalStrokes(std::string_view x) const
    {
        std::string key = std::string(kCheckMark) + std::string(x) + "|";
        std::size_t at = find(m_traditional, key);
        if (at == npos) return std::nullopt;
        std::size_t bar = find(m_traditional, "|", at + key.size());
        if (bar == npos) return 0;
        return readNumberField(upTo(m_traditional, bar + 1, "|"));
    }

    // X, then the 2-byte count field right behind it.
    std::optional<int> kangxiListStrokes(std::string_view x) const
    {
        std::size_t at = find(m_kangxi, x);
        if (at == npos) return std::nullopt;
        return readNumberField(m_kangxi.text.substr(at + x.size(), 2));
    }

    // X; the count is the text between the last "{" and the last "}" before it.
    std::optional<int> strokeGroup(std::string_view x) const
    {
        std::size_t at = find(m_groups, x);
        if (at == npos) return std::nullopt;
        std::size_t open = findLast(m_groups, "{", at);
        std::size_t close = findLast(m_groups, "}", at);
        if (open == npos || close == npos || close < open) return 0;
        return readNumberField(m_groups.text.substr(open + 1, close - open - 1));
    }

    // Key X + "-"; the count runs to the next "/", and without one it reads 0.
    static std::optional<int> overrideStrokes(std::string_view overrideText, std::string_view x)
    {
        std::string key = std::string(x) + "-";
        long at = findText(overrideText, key);
        if (at == -1) return std::nullopt;
        long from = at + static_cast<long>(key.size());
        long slash = findText(overrideText, "/", from);
        if (slash == -1) return 0;
        return readNumberField(overrideText.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(slash - from)));
    }

    int kangxiStrokes(std::string_view x, std::string_view overrideText = {}) const
    {
        if (x.size() < 2) return 0;
        if (!overrideText.empty()) {
            if (auto count = overrideStrokes(overrideText, x)) return *count;
        }
        if (auto count = nameCharStrokes(x)) return *count;
        if (auto count = traditionalStrokes(x)) return *count;
        if (auto count = kangxiListStrokes(x)) return *count;
        if (auto count = strokeGroup(x)) return *count;
        return 0;
    }

    std::string elementOf(std::string_view x) const
    {
        for (std::string_view element : kElements) {
            if (x == element) return std::string(x);
        }
        std::size_t at = find(m_elements, x);
        if (at == npos) return std::string(kNone);
        std::string_view nearest = kNone;
        std::size_t nearestAt = npos;
        for (std::string_view element : kElements) {
            std::size_t last = findLast(m_elements, element, at);
            if (last != npos && (nearestAt == npos || last > nearestAt)) {
                nearestAt = last;
                nearest = element;
            }
        }
        return std::string(nearest);
    }

    // X + "|"; the page is the text up to the next CR LF.
    std::string dictionaryPage(std::string_view x) const
    {
        std::string key = std::string(x) + "|";
        std::size_t at = find(m_dictionary, key);
        if (at == npos) return {};
        return std::string(upTo(m_dictionary, at + key.size(), "\r\n"));
    }

    NameAttributes nameAttributes(std::string_view text, std::string_view overrideText = {}) const
    {
        NameAttributes attributes;
        forEachSlice(text, [&](std::string_view slice) {
            attributes.lastSlice = std::string(slice);
            attributes.simplifiedSum += simplifiedStrokes(slice);
            attributes.traditional += corvane::traditionalOf(slice);
            attributes.kangxiSum += kangxiStrokes(slice, overrideText);
            attributes.elements += elementOf(slice);
        });
        return attributes;
    }

private:
    static constexpr std::size_t npos = std::string_view::npos;
    static constexpr std::string_view kCheckMark = "\xA1\xCC";  // √
    static constexpr std::string_view kNone = "\xCE\xB4";       // 未
    static constexpr std::string_view kElements[] = {"\xBD\xF0", "\xC4\xBE", "\xCB\xAE", "\xBB\xF0", "\xCD\xC1"};

    struct Table {
        explicit Table(std::string_view t) : text(t) {}
        std::string_view text;
        std::vector<bool> boundaries;
    };

    // First aligned occurrence at or after `from` (a boundary), 0-based.
    std::size_t find(const Table& table, std::string_view key, std::size_t from = 0) const
    {
        if (m_search == Search::Plain) {
            long at = findText(table.text, key, static_cast<long>(from + 1));
            return at == -1 ? npos : static_cast<std::size_t>(at - 1);
        }
        for (std::size_t at = table.text.find(key, from); at != npos; at = table.text.find(key, at + 1)) {
            if (table.boundaries[at]) return at;
        }
        return npos;
    }

    // Last aligned occurrence that lies wholly before `limit`.
    std::size_t findLast(const Table& table, std::string_view key, std::size_t limit) const
    {
        std::string_view before = table.text.substr(0, limit);
        if (m_search == Search::Plain) {
            long at = findLastText(before, key);
            return at == -1 ? npos : static_cast<std::size_t>(at - 1);
        }
        for (std::size_t at = before.rfind(key); at != npos; at = at == 0 ? npos : before.rfind(key, at - 1)) {
            if (table.boundaries[at]) return at;
        }
        return npos;
    }

    // From `from` up to the next aligned `separator`, or to the end of the table.
    std::string_view upTo(const Table& table, std::size_t from, std::string_view separator) const
    {
        std::size_t end = find(table, separator, from);
        if (from > table.text.size()) return {};
        return table.text.substr(from, end == npos ? npos : end - from);
    }

    Search m_search;
    Table m_nameChar, m_traditional, m_kangxi, m_elements, m_groups, m_dictionary;
};

}  // namespace corvane::testing
