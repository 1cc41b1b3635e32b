#include "content/pages/DictionaryData.h"

#include <charconv>
#include <unordered_map>

#include <algorithm>

#include "knowledge/CharacterTables.h"
#include "naming/CommonWordList.h"
#include "platform/PinyinService.h"
#include "text/EmbeddedText.h"

CORVANE_DECLARE_EMBEDDED(corvane_content_dictionary_unihan)
CORVANE_DECLARE_EMBEDDED(corvane_content_kangxi_radicals)
CORVANE_DECLARE_EMBEDDED(corvane_content_dictionary_forms)

namespace corvane {
namespace {

int numberOf(std::string_view digits)
{
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

template <typename Visit>
void forEachLine(std::string_view text, std::string_view ending, Visit&& visit)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(ending, start);
        if (end == std::string_view::npos) end = text.size();
        visit(text.substr(start, end - start));
        start = end + ending.size();
    }
}

// The next "|"-separated ASCII field of `rest`, which then starts after it.
std::string_view takeField(std::string_view& rest)
{
    std::size_t bar = rest.find('|');
    std::string_view field = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    return field;
}

struct DictionaryData {
    std::vector<DictionaryEntry> entries;
    std::vector<int> entryOfPage;  // index into entries, -1 for pages without a row
    std::vector<KangxiRadical> radicals;
    std::unordered_map<std::string_view, int> pageOfKey;
    std::unordered_map<std::string_view, std::vector<std::string_view>> wordsOf;
};

constexpr std::size_t kWordsPerCharacter = 20;

// The common vocabulary is listed most used first: each character keeps the first words holding it.
void collectWords(DictionaryData& data)
{
    forEachLine(naming::commonWordList(), "\r\n", [&](std::string_view word) {
        for (std::size_t at = 0; at + 1 < word.size(); at += 2) {
            std::string_view character = word.substr(at, 2);
            bool seen = false;  // 天天 is listed once under 天
            for (std::size_t before = 0; before < at; before += 2) seen = seen || word.substr(before, 2) == character;
            if (seen) continue;
            auto& words = data.wordsOf[character];
            if (words.size() < kWordsPerCharacter) words.push_back(word);
        }
    });
}

DictionaryData load()
{
    DictionaryData data;
    // Unihan rows: a 2-byte key, "|", then ASCII fields; the gloss (last) may hold anything.
    std::unordered_map<std::string_view, std::string_view> unihanOf;
    std::unordered_map<std::string_view, std::string_view> formsOf;
    forEachLine(CORVANE_EMBEDDED_TEXT(corvane_content_dictionary_forms), "\n", [&](std::string_view line) {
        if (line.size() < 3 || line[0] == '#' || line[2] != '|') return;
        formsOf.emplace(line.substr(0, 2), line.substr(3));
    });
    forEachLine(CORVANE_EMBEDDED_TEXT(corvane_content_dictionary_unihan), "\n", [&](std::string_view line) {
        if (line.size() < 3 || line[0] == '#' || line[2] != '|') return;
        unihanOf.emplace(line.substr(0, 2), line.substr(3));
    });

    // A DictionaryIndex line is key + "|" + digits; keys may end in the byte of "|", so split at the last one.
    std::string_view index = CharacterTables::dictionaryIndex();
    forEachLine(index, "\r\n", [&](std::string_view line) {
        std::size_t bar = line.rfind('|');
        if (bar == std::string_view::npos) return;
        DictionaryEntry entry;
        entry.key = line.substr(0, bar);
        entry.page = numberOf(line.substr(bar + 1));
        if (entry.page <= 0) return;
        if (auto found = unihanOf.find(entry.key); found != unihanOf.end()) {
            std::string_view rest = found->second;
            entry.radical = numberOf(takeField(rest));
            entry.residualStrokes = numberOf(takeField(rest));
            entry.totalStrokes = numberOf(takeField(rest));
            entry.readings = takeField(rest);
            entry.gloss = rest;
        }
        if (auto found = formsOf.find(entry.key); found != formsOf.end()) {
            std::string_view rest = found->second;
            entry.tonedReadings = takeField(rest);
            entry.simplifiedForms = takeField(rest);
            entry.traditionalForms = takeField(rest);
            entry.variantForms = rest;
        }
        data.entries.push_back(entry);
    });

    int highest = 0;
    for (const auto& entry : data.entries) highest = std::max(highest, entry.page);
    data.entryOfPage.assign(static_cast<std::size_t>(highest) + 1, -1);
    for (std::size_t i = 0; i < data.entries.size(); ++i) {
        int& slot = data.entryOfPage[static_cast<std::size_t>(data.entries[i].page)];
        if (slot < 0) slot = static_cast<int>(i);
        data.pageOfKey.emplace(data.entries[i].key, data.entries[i].page);
    }
    collectWords(data);

    forEachLine(CORVANE_EMBEDDED_TEXT(corvane_content_kangxi_radicals), "\n", [&](std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        std::string_view rest = line;
        KangxiRadical radical;
        radical.number = numberOf(takeField(rest));
        radical.character = rest.substr(0, 2);
        rest = rest.size() > 3 ? rest.substr(3) : std::string_view();
        radical.strokes = numberOf(rest);
        data.radicals.push_back(radical);
    });
    return data;
}

const DictionaryData& data()
{
    static const DictionaryData loaded = load();
    return loaded;
}

}  // namespace

const std::vector<DictionaryEntry>& dictionaryEntries() { return data().entries; }

const DictionaryEntry* dictionaryEntryOfPage(int page)
{
    const auto& pages = data().entryOfPage;
    if (page < 0 || static_cast<std::size_t>(page) >= pages.size() || pages[static_cast<std::size_t>(page)] < 0) {
        return nullptr;
    }
    return &data().entries[static_cast<std::size_t>(pages[static_cast<std::size_t>(page)])];
}

const std::vector<KangxiRadical>& kangxiRadicals() { return data().radicals; }

std::vector<std::string> readingsOf(const DictionaryEntry& entry, bool& fromUnihan)
{
    std::vector<std::string> readings;
    fromUnihan = false;
    if (entry.key.size() == 2 && static_cast<unsigned char>(entry.key[0]) >= 0x81) {
        for (int number = 1; number <= 3; ++number) {
            std::string reading = pinyinReading(entry.key, number);
            if (!reading.empty() && std::find(readings.begin(), readings.end(), reading) == readings.end()) {
                readings.push_back(std::move(reading));
            }
        }
    }
    if (readings.empty() && !entry.readings.empty()) {
        fromUnihan = true;
        forEachLine(entry.readings, " ", [&](std::string_view reading) {
            if (!reading.empty()) readings.emplace_back(reading);
        });
    }
    return readings;
}

const KangxiRadical* radicalOf(const DictionaryEntry& entry)
{
    const auto& radicals = kangxiRadicals();
    if (entry.radical < 1 || entry.radical > static_cast<int>(radicals.size())) return nullptr;
    return &radicals[static_cast<std::size_t>(entry.radical - 1)];
}

const std::vector<std::string_view>& commonWordsOf(std::string_view key)
{
    static const std::vector<std::string_view> none;
    auto found = data().wordsOf.find(key);
    return found == data().wordsOf.end() ? none : found->second;
}

int pageOfKey(std::string_view key)
{
    auto found = data().pageOfKey.find(key);
    return found == data().pageOfKey.end() ? 0 : found->second;
}

std::string tonelessReading(std::string_view toned)
{
    // The letters with tone marks GBK holds, each with the plain letter it stands for.
    static constexpr std::pair<std::string_view, char> kMarked[] = {
        {"ā", 'a'}, {"á", 'a'}, {"ǎ", 'a'}, {"à", 'a'}, {"ē", 'e'}, {"é", 'e'}, {"ě", 'e'}, {"è", 'e'},
        {"ī", 'i'}, {"í", 'i'}, {"ǐ", 'i'}, {"ì", 'i'}, {"ō", 'o'}, {"ó", 'o'}, {"ǒ", 'o'}, {"ò", 'o'},
        {"ū", 'u'}, {"ú", 'u'}, {"ǔ", 'u'}, {"ù", 'u'}, {"ǖ", 'v'}, {"ǘ", 'v'}, {"ǚ", 'v'}, {"ǜ", 'v'},
        {"ü", 'v'}, {"ê", 'e'}, {"ń", 'n'}, {"ň", 'n'}, {"ǹ", 'n'}};
    std::string plain;
    for (std::size_t at = 0; at < toned.size();) {
        if (static_cast<unsigned char>(toned[at]) < 0x80) {
            plain += toned[at++];
            continue;
        }
        std::string_view letter = toned.substr(at, 2);
        for (const auto& [marked, base] : kMarked) {
            if (marked == letter) plain += base;
        }
        at += 2;
    }
    return plain;
}

int commonnessLevel(std::string_view key)
{
    if (key.size() != 2) return 2;
    const auto lead = static_cast<unsigned char>(key[0]);
    const auto trail = static_cast<unsigned char>(key[1]);
    if (trail < 0xA1 || trail > 0xFE) return 2;
    if (lead >= 0xB0 && lead <= 0xD7) return 0;
    if (lead >= 0xD8 && lead <= 0xF7) return 1;
    return 2;
}

std::string pinyinInitialFile(char initial) { return std::string("py-") + initial + ".html"; }

std::string radicalFile(int radicalNumber) { return "r" + std::to_string(radicalNumber) + ".html"; }

}  // namespace corvane
