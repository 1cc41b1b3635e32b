/*
 * Runs the character attribute query. queryCharacters checks the input's size, scanQueryItems cuts
 * the input into blanks and two-byte characters, and queryItem writes each character with the
 * attribute of the chosen page taken from the character lookups. queryKindNamed maps the command
 * line's names to the same kinds.
 */
#include "tools/CharacterQuery.h"

#include "knowledge/CharacterLookups.h"
#include "tools/ToolTexts.h"

namespace corvane {

std::vector<std::string_view> scanQueryItems(std::string_view input)
{
    // Same items as a left-to-right search for "([^\x01-\x80 ]{2}| )": a match is
    // taken whole, a position that matches nothing moves on by one byte.
    std::vector<std::string_view> items;
    // Only bytes of 0x81 and above count as high; 0x80 does not.
    auto high = [&](std::size_t i) { return static_cast<unsigned char>(input[i]) >= 0x81; };
    std::size_t i = 0;
    while (i < input.size()) {
        // A pair needs both bytes high; otherwise only the first byte is passed over, so a later
        // byte can still begin a pair.
        if (i + 1 < input.size() && high(i) && high(i + 1)) {
            items.push_back(input.substr(i, 2));
            i += 2;
        } else {
            if (input[i] == ' ') items.push_back(input.substr(i, 1));
            ++i;
        }
    }
    return items;
}

std::string queryItem(std::string_view character, QueryKind kind)
{
    switch (kind) {
    case QueryKind::Element: return std::string(character) + "(" + elementOf(character) + ")";
    case QueryKind::SimplifiedStrokes:
        return std::string(character) + "(" + std::to_string(simplifiedStrokes(character)) + ")";
    case QueryKind::KangxiStrokes:
        // The Kangxi page shows the traditional form instead of the typed character.
        return traditionalOf(character) + "(" + std::to_string(kangxiStrokes(character)) + ")";
    case QueryKind::Pinyin: return std::string(character) + "(" + pinyinOf(character) + ")";
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

QueryResult queryCharacters(std::string_view input, QueryKind kind)
{
    QueryResult result;
    if (input.empty()) {
        result.message = tools::kQueryEmptyMessage;
        return result;
    }
    // The limit counts bytes: 100 double-byte characters or 200 ASCII bytes fit, and 201 bytes are
    // refused before any scan.
    if (input.size() > kQueryInputLimit) {
        result.message = tools::kQueryTooLongMessage;
        return result;
    }
    for (std::string_view item : scanQueryItems(input)) {
        // Blanks are copied in place, so the output keeps the input's breaks between words.
        if (item == " ") result.output += ' ';
        else result.output += queryItem(item, kind);
    }
    return result;
}

std::optional<QueryKind> queryKindNamed(std::string_view name)
{
    if (name == "element") return QueryKind::Element;
    if (name == "simplified") return QueryKind::SimplifiedStrokes;
    if (name == "kangxi") return QueryKind::KangxiStrokes;
    if (name == "pinyin") return QueryKind::Pinyin;
    // Names match exactly and only in lower case; anything else yields no kind.
    return std::nullopt;
}

}  // namespace corvane
