// The character dictionary: one page per DictionaryIndex row and the two indexes.
#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "knowledge/CharacterLookups.h"
#include "knowledge/CharacterIndexes.h"
#include "online/pages/ContentPages.h"
#include "online/pages/DictionaryData.h"
#include "online/pages/HtmlPage.h"
#include "platform/PinyinService.h"

namespace corvane {
namespace {

constexpr std::string_view kDictionaryTitle = "新华字典";
constexpr std::string_view kEmptyKey = "（空）";
constexpr std::string_view kUnknown = "—";
constexpr std::string_view kCharacterStyle =
    ".char{font-size:96px;line-height:1.2;margin:8px 0 12px;font-family:\"KaiTi\",\"AR PL UKai CN\",serif}"
    ".gloss{font-family:sans-serif}";
constexpr std::string_view kIndexStyle =
    ".chars a{display:inline-block;min-width:1.6em;text-align:center;font-size:18px}"
    "h3{font-size:15px;margin:10px 0 2px}.letters a{margin-right:8px;font-size:16px}";

bool isHanzi(std::string_view key) { return key.size() == 2 && static_cast<unsigned char>(key[0]) >= 0x81; }

// The readings a page shows and the index files it under: our table's readings,
// else Unihan's; `fromUnihan` tells which.
std::vector<std::string> readingsOf(const DictionaryEntry& entry, bool& fromUnihan)
{
    std::vector<std::string> readings;
    fromUnihan = false;
    if (isHanzi(entry.key)) {
        for (int number = 1; number <= 3; ++number) {
            std::string reading = pinyinReading(entry.key, number);
            if (!reading.empty() && std::find(readings.begin(), readings.end(), reading) == readings.end()) {
                readings.push_back(std::move(reading));
            }
        }
    }
    if (readings.empty() && !entry.readings.empty()) {
        fromUnihan = true;
        std::size_t start = 0;
        while (start < entry.readings.size()) {
            std::size_t space = entry.readings.find(' ', start);
            if (space == std::string_view::npos) space = entry.readings.size();
            if (space > start) readings.emplace_back(entry.readings.substr(start, space - start));
            start = space + 1;
        }
    }
    return readings;
}

const KangxiRadical* radicalOf(const DictionaryEntry& entry)
{
    const auto& radicals = kangxiRadicals();
    if (entry.radical < 1 || entry.radical > static_cast<int>(radicals.size())) return nullptr;
    return &radicals[static_cast<std::size_t>(entry.radical - 1)];
}

void appendKey(std::string& page, std::string_view key)
{
    if (key.empty()) {
        page += kEmptyKey;
    } else {
        appendEscapedHtml(page, key);
    }
}

void appendRow(std::string& page, std::string_view label, std::string_view escapedValue)
{
    page += "<tr><th>";
    page += label;
    page += "</th><td>";
    page += escapedValue;
    page += "</td></tr>\n";
}

void appendCharacterLink(std::string& page, const DictionaryEntry& entry)
{
    page += "<a href=\"../html3/";
    appendNumber(page, entry.page);
    page += ".html\">";
    appendKey(page, entry.key);
    page += "</a>";
}

std::string buildCharacterPage(const DictionaryEntry& entry)
{
    std::string title = entry.key.empty() ? std::string(kEmptyKey) : std::string(entry.key);
    title += " - ";
    title += kDictionaryTitle;
    std::string page = pageStart(title, kCharacterStyle);

    bool fromUnihan = false;
    std::vector<std::string> readings = readingsOf(entry, fromUnihan);
    const KangxiRadical* radical = radicalOf(entry);

    page += "<p class=\"nav\"><a href=\"../html2/";
    if (!readings.empty()) {
        page += "#py-";
        page += readings.front();
    }
    page += "\">按拼音查字</a> | <a href=\"../html/";
    if (radical) {
        page += "#r";
        appendNumber(page, radical->number);
    }
    page += "\">按部首查字</a></p>\n<div class=\"char\">";
    appendKey(page, entry.key);
    page += "</div>\n<table>\n";

    std::string value;
    for (const auto& reading : readings) {
        if (!value.empty()) value += "，";
        value += reading;
    }
    appendRow(page, fromUnihan ? "拼音（Unihan）" : "拼音", value.empty() ? kUnknown : value);

    int modern = simplifiedStrokes(entry.key);
    if (modern < 0 && entry.totalStrokes > 0) modern = entry.totalStrokes;
    appendRow(page, "现代笔画", modern > 0 ? std::to_string(modern) : std::string(kUnknown));

    // The program's tables first; a character they do not know is counted as the
    // Kangxi dictionary does: the radical's own strokes plus those outside it.
    int kangxi = kangxiStrokes(entry.key);
    if (kangxi <= 0 && radical) kangxi = radical->strokes + entry.residualStrokes;
    appendRow(page, "康熙笔画", kangxi > 0 ? std::to_string(kangxi) : std::string(kUnknown));

    std::string traditional = traditionalOf(entry.key);
    appendRow(page, "繁体", traditional.empty() ? std::string(kUnknown) : escapeHtml(traditional));
    appendRow(page, "五行", escapeHtml(elementOf(entry.key)));

    if (radical) {
        value = "<a href=\"../html/#r" + std::to_string(radical->number) + "\">";
        value += radical->character;
        value += "</a>（第" + std::to_string(radical->number) + "部，" + std::to_string(radical->strokes) +
                 "画），部外笔画 " + std::to_string(entry.residualStrokes);
        appendRow(page, "康熙部首", value);
    } else {
        appendRow(page, "康熙部首", kUnknown);
    }
    value = "<span class=\"gloss\">";
    if (entry.gloss.empty()) {
        value += kUnknown;
    } else {
        appendEscapedHtml(value, entry.gloss);
    }
    value += "</span>";
    appendRow(page, "英文释义（Unihan）", value);
    page += "</table>\n<p class=\"note\">英文释义、部首和部外笔画取自 Unicode 汉字数据库（Unihan）。</p>\n";
    appendPageEnd(page);
    return page;
}

// Entries in code order: the common characters of GB2312 come first, by their pinyin.
std::vector<const DictionaryEntry*> entriesByCode()
{
    std::vector<const DictionaryEntry*> sorted;
    for (const auto& entry : dictionaryEntries()) sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DictionaryEntry* a, const DictionaryEntry* b) { return a->key < b->key; });
    return sorted;
}

void appendOthers(std::string& page, const std::vector<const DictionaryEntry*>& others)
{
    if (others.empty()) return;
    page += "<h2 id=\"other\">其他符号</h2>\n<p class=\"chars\">";
    for (const auto* entry : others) appendCharacterLink(page, *entry);
    page += "</p>\n";
}

std::string buildPinyinIndex()
{
    // initial letter -> syllable -> characters
    std::map<char, std::map<std::string, std::vector<const DictionaryEntry*>>> byLetter;
    std::vector<const DictionaryEntry*> others;
    for (const auto* entry : entriesByCode()) {
        bool fromUnihan = false;
        std::vector<std::string> readings = readingsOf(*entry, fromUnihan);
        if (readings.empty() || readings.front()[0] < 'a' || readings.front()[0] > 'z') {
            others.push_back(entry);
        } else {
            byLetter[readings.front()[0]][readings.front()].push_back(entry);
        }
    }
    std::string page = pageStart("按拼音查字 - 新华字典", kIndexStyle);
    page.reserve(900 * 1024);
    page += "<h1>新华字典 · 按拼音查字</h1>\n<p class=\"nav\"><a href=\"../html/\">按部首查字</a></p>\n<p class=\"letters\">";
    for (const auto& [letter, syllables] : byLetter) {
        page += "<a href=\"#";
        page += letter;
        page += "\">";
        page += static_cast<char>(letter - 'a' + 'A');
        page += "</a>";
    }
    if (!others.empty()) page += "<a href=\"#other\">其他</a>";
    page += "</p>\n";
    for (const auto& [letter, syllables] : byLetter) {
        page += "<h2 id=\"";
        page += letter;
        page += "\">";
        page += static_cast<char>(letter - 'a' + 'A');
        page += "</h2>\n<p>";
        for (const auto& [syllable, entries] : syllables) page += "<a href=\"#py-" + syllable + "\">" + syllable + "</a> ";
        page += "</p>\n";
        for (const auto& [syllable, entries] : syllables) {
            page += "<h3 id=\"py-" + syllable + "\">" + syllable + "</h3>\n<p class=\"chars\">";
            for (const auto* entry : entries) appendCharacterLink(page, *entry);
            page += "</p>\n";
        }
    }
    appendOthers(page, others);
    appendPageEnd(page);
    return page;
}

std::string buildRadicalIndex()
{
    const auto& radicals = kangxiRadicals();
    // radical -> strokes outside it -> characters
    std::vector<std::map<int, std::vector<const DictionaryEntry*>>> byRadical(radicals.size());
    std::vector<const DictionaryEntry*> others;
    for (const auto* entry : entriesByCode()) {
        if (radicalOf(*entry)) {
            byRadical[static_cast<std::size_t>(entry->radical - 1)][entry->residualStrokes].push_back(entry);
        } else {
            others.push_back(entry);
        }
    }
    std::string page = pageStart("按部首查字 - 新华字典", kIndexStyle);
    page.reserve(900 * 1024);
    page += "<h1>新华字典 · 按部首查字（康熙部首）</h1>\n<p class=\"nav\"><a href=\"../html2/\">按拼音查字</a></p>\n<table>\n";
    int strokes = 0;
    for (const auto& radical : radicals) {
        if (radical.strokes != strokes) {
            if (strokes != 0) page += "</td></tr>\n";
            strokes = radical.strokes;
            page += "<tr><th>" + std::to_string(strokes) + "画</th><td class=\"chars\">";
        }
        page += "<a href=\"#r" + std::to_string(radical.number) + "\">";
        page += radical.character;
        page += "</a>";
    }
    if (strokes != 0) page += "</td></tr>\n";
    page += "</table>\n";
    if (!others.empty()) page += "<p><a href=\"#other\">其他符号</a></p>\n";
    for (std::size_t i = 0; i < radicals.size(); ++i) {
        const auto& radical = radicals[i];
        page += "<h2 id=\"r" + std::to_string(radical.number) + "\">";
        page += radical.character;
        page += " 部（第" + std::to_string(radical.number) + "部，" + std::to_string(radical.strokes) + "画）</h2>\n";
        for (const auto& [residual, entries] : byRadical[i]) {
            page += "<p class=\"chars\"><b>" + std::to_string(residual) + "画</b> ";
            for (const auto* entry : entries) appendCharacterLink(page, *entry);
            page += "</p>\n";
        }
    }
    appendOthers(page, others);
    appendPageEnd(page);
    return page;
}

}  // namespace

std::optional<std::string> dictionaryCharacterPage(int pageNumber)
{
    const DictionaryEntry* entry = dictionaryEntryOfPage(pageNumber);
    if (!entry) return std::nullopt;
    return buildCharacterPage(*entry);
}

std::optional<std::string> dictionaryCharacterPageForFile(std::string_view fileName)
{
    constexpr std::string_view kExtension = ".html";
    if (fileName.size() <= kExtension.size() || fileName.size() > kExtension.size() + 9 ||
        fileName.substr(fileName.size() - kExtension.size()) != kExtension) {
        return std::nullopt;
    }
    // Only the page number as the index writes it: digits, no sign, no leading zero.
    std::string_view digits = fileName.substr(0, fileName.size() - kExtension.size());
    if (digits[0] == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return dictionaryCharacterPage(number);
}

std::string dictionaryPinyinIndex()
{
    static const std::string page = buildPinyinIndex();
    return page;
}

std::string dictionaryRadicalIndex()
{
    static const std::string page = buildRadicalIndex();
    return page;
}

}  // namespace corvane
