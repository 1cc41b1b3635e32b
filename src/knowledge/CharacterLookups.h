#pragma once
// Per-character knowledge: stroke counts, five-element class, traditional form,
// pinyin and dictionary page of a GBK character (a 2-byte text). Every lookup is
// pure, thread-safe and never fails; characters no table knows get the defaults
// documented on each function.

#include <string>
#include <string_view>

namespace corvane {

// Modern stroke count of a GB2312 level-1/2 hanzi; -1 for anything else
// (only the first two bytes are read).
int simplifiedStrokes(std::string_view character);

// Kangxi stroke count by the source chain (corrections, name characters,
// traditional list, Kangxi list, stroke groups); 0 when no source knows it.
int kangxiStrokes(std::string_view character);

// "金" "木" "水" "火" "土" (GBK), or "未" when the character has no class.
std::string elementOf(std::string_view character);

// Traditional form of a whole text, same byte length; 钟 alone gives 鍾.
std::string traditionalOf(std::string_view text);

// First pinyin reading in lower-case ASCII without tone (ü as v); empty when none.
std::string pinyinOf(std::string_view character);

// Dictionary page number as decimal text; empty when the character has no page.
std::string dictionaryPageOf(std::string_view character);

struct CharacterAttributes {
    std::string character;
    int simplifiedStrokes = -1;
    int kangxiStrokes = 0;
    std::string pinyin;
    std::string element;
    std::string traditional;
};

struct AttributeRequest {
    bool simplified = true;
    bool kangxi = true;
    bool pinyin = true;
    bool element = true;
    bool traditional = true;
};

// Fills the asked fields of `attributes` (the others stay as the caller had them).
void characterAttributes(std::string_view character, const AttributeRequest& wanted, CharacterAttributes& attributes);
CharacterAttributes characterAttributes(std::string_view character);

struct NameAttributes {
    std::string lastSlice;        // the last 2-byte slice visited
    int simplifiedSum = 0;        // non-GB2312 slices add their -1
    std::string traditional;      // per-slice traditional forms, concatenated
    int kangxiSum = 0;
    std::string elements;         // one element character per slice
};

// Walks the text in 2-byte slices (a trailing odd byte is not visited).
NameAttributes nameAttributes(std::string_view text);

// Sum of kangxiStrokes over the 2-byte slices; 0 for a text shorter than two bytes.
int kangxiStrokeSum(std::string_view text);

// The correction text "字-11/..." delivered once by the update check; read
// lock-free by every lookup. Publishing replaces the whole text at once.
void publishStrokeOverrideText(std::string text);
std::string strokeOverrideText();

}  // namespace corvane
