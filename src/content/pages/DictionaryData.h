#pragma once
// What the dictionary pages know of each DictionaryIndex row: its key and page,
// and the Unihan facts generated into data/content (Kangxi radical, strokes
// outside it, total strokes, readings where our pinyin table has none, English
// gloss, readings with tone marks, simplified, traditional and variant forms),
// and the common words holding it. Built once on first use; read-only and shared
// by every thread after that.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct DictionaryEntry {
    std::string_view key;        // GBK bytes of the DictionaryIndex key (may be empty or ASCII)
    int page = 0;
    int radical = 0;             // Kangxi radical number 1..214; 0 when Unihan has none
    int residualStrokes = 0;     // strokes outside the radical
    int totalStrokes = 0;        // Unihan's total strokes; 0 when unknown
    std::string_view readings;   // toneless readings separated by spaces, only where our table has none
    std::string_view gloss;      // Unihan's English definition, GBK; may be empty
    std::string_view tonedReadings;     // with tone marks, separated by spaces, the common one first
    std::string_view simplifiedForms;   // GBK characters one after another; may be empty
    std::string_view traditionalForms;  // Unihan's traditional forms; may be empty
    std::string_view variantForms;      // other variants; may be empty
};

struct KangxiRadical {
    int number = 0;
    std::string_view character;  // the radical as a unified ideograph (GBK)
    int strokes = 0;
};

// Every row, in the order of DictionaryIndex (pages descending).
const std::vector<DictionaryEntry>& dictionaryEntries();
// The row whose page is `page`, or nullptr.
const DictionaryEntry* dictionaryEntryOfPage(int page);
// The 214 radicals, by number (index 0 is radical 1).
const std::vector<KangxiRadical>& kangxiRadicals();

// The readings a page shows and the pinyin index files the entry under: our
// table's readings, else Unihan's; `fromUnihan` tells which.
std::vector<std::string> readingsOf(const DictionaryEntry& entry, bool& fromUnihan);
// The entry's Kangxi radical, or nullptr when Unihan gives none.
const KangxiRadical* radicalOf(const DictionaryEntry& entry);

// Up to 20 words of the common vocabulary holding the key, most used first (GBK).
const std::vector<std::string_view>& commonWordsOf(std::string_view key);
// The page of a GBK key, 0 when it has none.
int pageOfKey(std::string_view key);

// A reading with tone marks ("lè", GBK) as the program writes it toneless ("le", ü as v).
std::string tonelessReading(std::string_view toned);

// How common a character is, for the order inside an index heading: 0 for
// GB2312 level 1 (the common characters), 1 for level 2, 2 for everything else.
int commonnessLevel(std::string_view key);

// The files of the index pages below html2/ and html/: the characters of one
// initial letter ("py-w.html") and of one radical ("r96.html"), and the
// entries that have no reading or no radical ("other.html").
std::string pinyinInitialFile(char initial);
std::string radicalFile(int radicalNumber);
inline constexpr std::string_view kOtherEntriesFile = "other.html";

}  // namespace corvane
