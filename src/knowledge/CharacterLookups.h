#pragma once
// Per-character knowledge: stroke counts, five-element class, traditional form,
// pinyin and dictionary page of a GBK character (a 2-byte text). Every lookup is
// pure, thread-safe and never fails; characters no table knows get the defaults
// documented on each function. A text longer than two bytes is read by its first
// two bytes (traditionalOf converts the whole text); the tables answer every
// 2-byte text exactly as their character-aligned, first-occurrence searches do.

#include <string>
#include <string_view>

namespace corvane {

// Modern stroke count of a GB2312 level-1/2 hanzi; -1 for anything else
// (only the first two bytes are read).
int simplifiedStrokes(std::string_view character);

// Kangxi stroke count by the source chain (corrections, name characters,
// traditional list, Kangxi list, stroke groups): the first source that holds the
// character answers. 0 when no source knows it, and for a text shorter than two bytes.
int kangxiStrokes(std::string_view character);

// "金" "木" "水" "火" "土" (GBK), or "未" when the character has no class; an
// element character is its own class. A text shorter than two bytes gives "未".
std::string elementOf(std::string_view character);

// Traditional form of a whole text, same byte length, by the platform's mapping;
// the one-character text 钟 gives 鍾 (inside longer texts the mapping's 鐘).
std::string traditionalOf(std::string_view text);

// First pinyin reading in lower-case ASCII without tone (ü as v); empty when none
// and for anything but a GB2312 level-1/2 hanzi.
std::string pinyinOf(std::string_view character);

// Dictionary page number as decimal text; empty when the character has no page.
// The index also has single-byte ASCII keys; the empty text and a lone byte of
// 0x80 or above have no page, nor has any text of more than one character.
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

// Sets `attributes.character` and fills the asked fields in the order simplified,
// Kangxi, pinyin, element, traditional (the others stay as the caller had them).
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
// lock-free by every lookup. Publishing replaces the whole text at once, so a
// lookup racing with it sees either the old or the new text, never a mix. The
// key is X + "-"; the count runs to the next "/" and an entry without one reads 0.
void publishStrokeOverrideText(std::string text);
std::string strokeOverrideText();

}  // namespace corvane
