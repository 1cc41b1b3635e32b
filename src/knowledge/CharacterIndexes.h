#pragma once
// Indexes over the character tables: what each table's search rule answers for
// every 2-byte text, built in one character-aligned pass over the table text.
// They answer exactly what the linear searches answer (keys matched byte for
// byte at character boundaries only, the first occurrence wins), so a lookup
// costs one array access instead of a scan of 10 to 200 kB.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::size_t kCodeCount = 65536;

// A 2-byte text as one number: first byte * 256 + second byte.
inline std::size_t codeOf(std::string_view twoBytes)
{
    return static_cast<std::size_t>(static_cast<unsigned char>(twoBytes[0])) << 8 |
           static_cast<unsigned char>(twoBytes[1]);
}

// Whether a stroke table holds each 2-byte text, and the count it reads for it.
struct StrokeColumn {
    std::vector<std::int32_t> counts = std::vector<std::int32_t>(kCodeCount);
    std::vector<bool> held = std::vector<bool>(kCodeCount);
};

StrokeColumn indexNameCharStrokeList(std::string_view table);     // key "√" + X + "|", count up to the next "|"
StrokeColumn indexTraditionalStrokeList(std::string_view table);  // key "√" + X + "|", the field after the next "|"
StrokeColumn indexKangxiStrokeList(std::string_view table);       // X, then its 2-byte count field
StrokeColumn indexStrokeGroupTable(std::string_view table);       // X, the group number before it

enum class ElementClass : std::uint8_t { None, Metal, Wood, Water, Fire, Earth };

// "金" "木" "水" "火" "土" in GBK, "未" for None.
std::string_view elementText(ElementClass element);
// The element a 2-byte text is itself (金 木 水 火 土), else None.
ElementClass elementCharacter(std::string_view twoBytes);

// The element character nearest before each 2-byte text's first occurrence in
// ElementStrokeTable; None when the text does not occur or nothing precedes it.
std::vector<ElementClass> indexElementStrokeTable(std::string_view table);

// The page text (between key + "|" and the next CR LF) of each key of
// DictionaryIndex: 2-byte keys, and the single-byte ASCII keys apart. The
// column refers into `table`, which must outlive it.
class PageColumn {
public:
    explicit PageColumn(std::string_view table);
    // Empty when the key has no row (or an empty page text).
    std::string_view page(std::string_view key) const;

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    Span spanFrom(std::size_t pageStart) const;

    std::string_view m_table;
    std::vector<Span> m_twoByte = std::vector<Span>(kCodeCount);
    std::array<Span, 128> m_ascii{};
};

}  // namespace corvane
