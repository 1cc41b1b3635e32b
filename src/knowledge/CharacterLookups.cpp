/*
 * Answers per-character questions (stroke counts, element, traditional form, pinyin, dictionary
 * page) and sums them over names. Table-based answers come from LookupIndexes, which is built once
 * on first use and kept for the life of the process. Simplified strokes read a flat array
 * directly, and Kangxi counts consult the current stroke overrides first. nameAttributes gathers
 * every attribute in one pass over the text's slices.
 */
#include "knowledge/CharacterLookups.h"

#include <memory>

#include "knowledge/CharacterIndexes.h"
#include "knowledge/CharacterTables.h"
#include "knowledge/StrokeOverrides.h"
#include "platform/PinyinService.h"
#include "platform/TraditionalConversion.h"
#include "text/TextSlices.h"

namespace corvane {
namespace {

constexpr std::string_view kZhong = "钟";
constexpr std::string_view kZhongTraditional = "鍾";      // 鍾, not the 鐘 of the platform mapping

// Built once, on first use, from the embedded tables.
struct LookupIndexes {
    // The table part of the Kangxi source chain, already resolved per 2-byte text.
    std::vector<std::int32_t> kangxi = std::vector<std::int32_t>(kCodeCount);
    std::vector<ElementClass> elements;
    // PageColumn refers into the dictionary index text, which has to stay alive as long as this
    // struct does.
    PageColumn pages{CharacterTables::dictionaryIndex()};
};

std::unique_ptr<LookupIndexes> buildLookupIndexes()
{
    auto indexes = std::make_unique<LookupIndexes>();
    // Later sources first, so that each earlier one overwrites what it knows.
    const StrokeColumn sources[] = {
        indexStrokeGroupTable(CharacterTables::strokeGroupTable()),
        indexKangxiStrokeList(CharacterTables::kangxiStrokeList()),
        indexTraditionalStrokeList(CharacterTables::traditionalStrokeList()),
        indexNameCharStrokeList(CharacterTables::nameCharStrokeList()),
    };
    // A code held by several sources ends with the count of the last one applied, the
    // name-character list; a code held by none keeps 0.
    for (const StrokeColumn& source : sources) {
        for (std::size_t code = 0; code < kCodeCount; ++code) {
            if (source.held[code]) indexes->kangxi[code] = source.counts[code];
        }
    }
    indexes->elements = indexElementStrokeTable(CharacterTables::elementStrokeTable());
    return indexes;
}

// The function-local static is initialised once on the first call, so the cost of building the
// 65536-entry columns falls on the first lookup.
const LookupIndexes& lookupIndexes()
{
    // Never freed: abandoned workers may still look characters up while the program exits.
    static const LookupIndexes* const indexes = buildLookupIndexes().release();
    return *indexes;
}

std::string_view elementView(std::string_view character)
{
    // Texts shorter than one 2-byte character get "未".
    if (character.size() < 2) return elementText(ElementClass::None);
    std::string_view first = character.substr(0, 2);
    ElementClass itself = elementCharacter(first);
    // An element character is its own element: "木" gives "木" without a table lookup.
    if (itself != ElementClass::None) return first;
    // Only the first two bytes count, so "林木" is judged by "林" alone.
    return elementText(lookupIndexes().elements[codeOf(first)]);
}

}  // namespace

int simplifiedStrokes(std::string_view character)
{
    if (character.size() < 2) return -1;
    unsigned lead = static_cast<unsigned char>(character[0]);
    unsigned trail = static_cast<unsigned char>(character[1]);
    // Outside lead 0xB0–0xF7 and trail 0xA1–0xFE there is no entry. Inside that range, each row
    // holds 94 trail bytes, so lead 0xB1 with trail 0xA3 reads index 1 * 94 + 2 = 96.
    if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return -1;
    return CharacterTables::simplifiedStrokeArray()[(lead - 0xB0) * 94 + (trail - 0xA1)];
}

int kangxiStrokes(std::string_view character)
{
    // Shorter texts and characters that no table knows both give 0.
    if (character.size() < 2) return 0;
    if (const StrokeOverrides* overrides = currentStrokeOverrides()) {
        // An override wins over every table, even where the tables disagree with it.
        if (std::optional<int> corrected = overrides->countOf(character)) return *corrected;
    }
    return lookupIndexes().kangxi[codeOf(character)];
}

std::string elementOf(std::string_view character) { return std::string(elementView(character)); }

std::string traditionalOf(std::string_view text)
{
    // Only the exact text "钟" is mapped by hand; anything else, including longer texts that
    // contain it, goes to the platform mapping.
    if (text == kZhong) return std::string(kZhongTraditional);
    return mapToTraditionalChinese(text);
}

std::string pinyinOf(std::string_view character) { return pinyinReading(character, 1); }

std::string dictionaryPageOf(std::string_view character)
{
    // Every key is one character: a longer text (two characters typed into the
    // dictionary's search) has no page.
    if (character.size() > 2) return {};
    return std::string(lookupIndexes().pages.page(character));
}

void characterAttributes(std::string_view character, const AttributeRequest& wanted, CharacterAttributes& attributes)
{
    attributes.character = std::string(character);
    // Each field is filled only when requested; the others keep whatever `attributes` already
    // held.
    if (wanted.simplified) attributes.simplifiedStrokes = simplifiedStrokes(character);
    if (wanted.kangxi) attributes.kangxiStrokes = kangxiStrokes(character);
    if (wanted.pinyin) attributes.pinyin = pinyinOf(character);
    if (wanted.element) attributes.element = elementOf(character);
    if (wanted.traditional) attributes.traditional = traditionalOf(character);
}

CharacterAttributes characterAttributes(std::string_view character)
{
    CharacterAttributes attributes;
    characterAttributes(character, AttributeRequest{}, attributes);
    return attributes;
}

NameAttributes nameAttributes(std::string_view text)
{
    NameAttributes attributes;
    attributes.traditional.reserve(text.size());
    attributes.elements.reserve(text.size());
    forEachSlice(text, [&](std::string_view slice) {
        // Overwritten for every slice, so it ends as the last one.
        attributes.lastSlice = std::string(slice);
        attributes.simplifiedSum += simplifiedStrokes(slice);
        // The same "钟" exception as traditionalOf, applied per slice, so a "钟" inside a longer
        // name is mapped by hand too.
        if (slice == kZhong) attributes.traditional += kZhongTraditional;
        else appendTraditionalChinese(slice, attributes.traditional);
        attributes.kangxiSum += kangxiStrokes(slice);
        attributes.elements += elementView(slice);
    });
    return attributes;
}

int kangxiStrokeSum(std::string_view text)
{
    int sum = 0;
    // The same sum as nameAttributes' kangxiSum, without building the other attributes.
    forEachSlice(text, [&](std::string_view slice) { sum += kangxiStrokes(slice); });
    return sum;
}

}  // namespace corvane
