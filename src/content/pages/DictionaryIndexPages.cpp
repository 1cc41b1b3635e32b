// The dictionary's two indexes. Each is a small start page (every syllable, or
// the radical table) with a page per initial letter or per radical behind it:
// one page holding all 21,000 characters took seconds to show in the window.
// The pages come from immutable tables, so all of them are built once, on the
// first request, and kept.
#include <algorithm>
#include <map>

#include "content/pages/ContentPages.h"
#include "content/pages/DictionaryData.h"
#include "content/pages/HtmlPage.h"

namespace corvane {
namespace {

constexpr std::string_view kIndexStyle =
    ".chars a{display:inline-block;min-width:1.6em;text-align:center;font-size:18px}"
    "h3{font-size:15px;margin:10px 0 2px}.letters a{margin-right:8px;font-size:16px}"
    ".syllables a{margin-right:8px}.headings th{vertical-align:middle}";
const std::string kDictionary = "新华字典";
const std::string kByPinyin = "按拼音查字";
const std::string kByRadical = "按部首查字";
const std::string kOthers = "其他符号";
const std::string kOtherFile(kOtherEntriesFile);

using Entries = std::vector<const DictionaryEntry*>;
using Pages = std::map<std::string, std::string, std::less<>>;

// Every entry, the common characters first: GB2312 level 1, level 2, the rest,
// each by code (level 1 is itself in pinyin order).
Entries entriesByCommonness()
{
    Entries sorted;
    for (const auto& entry : dictionaryEntries()) sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(), [](const DictionaryEntry* a, const DictionaryEntry* b) {
        const int levelA = commonnessLevel(a->key);
        const int levelB = commonnessLevel(b->key);
        return levelA != levelB ? levelA < levelB : a->key < b->key;
    });
    return sorted;
}

// <a href="href">text</a>; both are our own ASCII or table text, nothing from a request.
std::string link(const std::string& href, const std::string& text) { return "<a href=\"" + href + "\">" + text + "</a>"; }

const std::string kToPinyinIndex = link("../html2/", kByPinyin);
const std::string kToRadicalIndex = link("../html/", kByRadical);

void appendCharacterLink(std::string& page, const DictionaryEntry& entry)
{
    page += "<a href=\"../html3/";
    appendNumber(page, entry.page);
    page += ".html\">";
    if (entry.key.empty()) {
        page += "（空）";
    } else {
        appendEscapedHtml(page, entry.key);
    }
    page += "</a>";
}

void appendCharacterLinks(std::string& page, const Entries& entries)
{
    for (const auto* entry : entries) appendCharacterLink(page, *entry);
}

// Title "<part> - <index> - 新华字典", heading "新华字典 · <index> · <part>", and the navigation line.
std::string indexPageStart(const std::string& index, const std::string& part, const std::string& navigation)
{
    std::string page = pageStart((part.empty() ? "" : part + " - ") + index + " - " + kDictionary, kIndexStyle);
    page += "<h1>" + kDictionary + " · " + index + (part.empty() ? "" : " · " + part) + "</h1>\n";
    page += "<p class=\"nav\">" + navigation + "</p>\n";
    return page;
}

// The entries of an index without a reading or a radical: symbols, bopomofo, letters.
std::string othersPage(const std::string& index, const std::string& otherIndexLink, const Entries& others)
{
    std::string page = indexPageStart(index, kOthers, link("./", index) + " | " + otherIndexLink);
    page += "<p class=\"chars\">";
    appendCharacterLinks(page, others);
    page += "</p>\n";
    appendPageEnd(page);
    return page;
}

// ---- by pinyin: initial letter -> syllable -> characters

using Syllables = std::map<std::string, Entries>;

char upper(char letter) { return static_cast<char>(letter - 'a' + 'A'); }

// The row of initials every pinyin page starts with; `current` (0 on the start page) is not a link.
void appendLetterRow(std::string& page, const std::map<char, Syllables>& byLetter, bool hasOthers, char current)
{
    page += "<p class=\"letters\">";
    for (const auto& [letter, syllables] : byLetter) {
        if (letter == current) {
            page += "<b>";
            page += upper(letter);
            page += "</b> ";
            continue;
        }
        page += link(pinyinInitialFile(letter), std::string(1, upper(letter)));
    }
    if (hasOthers) page += link(kOtherFile, "其他");
    page += "</p>\n";
}

// The start page: every syllable under its initial, each linking into its initial's page.
// The ids keep the old addresses html2/#py-wang and html2/#w landing on their syllable.
std::string pinyinStartPage(const std::map<char, Syllables>& byLetter, bool hasOthers)
{
    std::string page = indexPageStart(kByPinyin, "", kToRadicalIndex);
    appendLetterRow(page, byLetter, hasOthers, 0);
    page += "<table class=\"headings\">\n";
    for (const auto& [letter, syllables] : byLetter) {
        const std::string file = pinyinInitialFile(letter);
        page += "<tr><th id=\"";
        page += letter;
        page += "\">" + link(file, std::string(1, upper(letter))) + "</th><td class=\"syllables\">";
        for (const auto& [syllable, entries] : syllables)
            page += "<a id=\"py-" + syllable + "\" href=\"" + file + "#py-" + syllable + "\">" + syllable + "</a> ";
        page += "</td></tr>\n";
    }
    if (hasOthers) {
        page += "<tr><th id=\"other\">其他</th><td>" + link(kOtherFile, kOthers) + "</td></tr>\n";
    }
    page += "</table>\n";
    appendPageEnd(page);
    return page;
}

std::string pinyinInitialPage(const std::map<char, Syllables>& byLetter, bool hasOthers, char letter,
                              const Syllables& syllables)
{
    std::string page = indexPageStart(kByPinyin, std::string(1, upper(letter)), link("./", "拼音索引") + " | " + kToRadicalIndex);
    appendLetterRow(page, byLetter, hasOthers, letter);
    page += "<p class=\"syllables\">";
    for (const auto& [syllable, entries] : syllables) page += link("#py-" + syllable, syllable) + " ";
    page += "</p>\n";
    for (const auto& [syllable, entries] : syllables) {
        page += "<h3 id=\"py-" + syllable + "\">" + syllable + "</h3>\n<p class=\"chars\">";
        appendCharacterLinks(page, entries);
        page += "</p>\n";
    }
    appendPageEnd(page);
    return page;
}

Pages buildPinyinPages()
{
    std::map<char, Syllables> byLetter;
    Entries others;
    for (const auto* entry : entriesByCommonness()) {
        bool fromUnihan = false;
        std::vector<std::string> readings = readingsOf(*entry, fromUnihan);
        if (readings.empty() || readings.front()[0] < 'a' || readings.front()[0] > 'z') {
            others.push_back(entry);
        } else {
            byLetter[readings.front()[0]][readings.front()].push_back(entry);
        }
    }
    Pages pages;
    pages.emplace("", pinyinStartPage(byLetter, !others.empty()));
    for (const auto& [letter, syllables] : byLetter)
        pages.emplace(pinyinInitialFile(letter), pinyinInitialPage(byLetter, !others.empty(), letter, syllables));
    if (!others.empty())
        pages.emplace(kOtherFile, othersPage(kByPinyin, kToRadicalIndex, others));
    return pages;
}

// ---- by radical: radical -> strokes outside it -> characters

std::string radicalName(const KangxiRadical& radical)
{
    return std::string(radical.character) + " 部（第" + std::to_string(radical.number) + "部，" +
           std::to_string(radical.strokes) + "画）";
}

// The radicals under their stroke counts, each heading once, in stroke order.
std::map<int, std::vector<const KangxiRadical*>> radicalsByStrokes()
{
    std::map<int, std::vector<const KangxiRadical*>> byStrokes;
    for (const auto& radical : kangxiRadicals()) byStrokes[radical.strokes].push_back(&radical);
    return byStrokes;
}

// The start page: the radical table. The ids keep the old addresses html/#r96 landing on their radical.
std::string radicalStartPage(bool hasOthers)
{
    std::string page = pageStart(kByRadical + " - " + kDictionary, kIndexStyle);
    page += "<h1>" + kDictionary + " · " + kByRadical + "（康熙部首）</h1>\n<p class=\"nav\">" + kToPinyinIndex + "</p>\n";
    page += "<table class=\"headings\">\n";
    for (const auto& [strokes, radicals] : radicalsByStrokes()) {
        page += "<tr><th>" + std::to_string(strokes) + "画</th><td class=\"chars\">";
        for (const auto* radical : radicals) {
            page += "<a id=\"r" + std::to_string(radical->number) + "\" href=\"" + radicalFile(radical->number) + "\">";
            page += radical->character;
            page += "</a>";
        }
        page += "</td></tr>\n";
    }
    page += "</table>\n";
    if (hasOthers) page += "<p>" + link(kOtherFile, kOthers) + "</p>\n";
    appendPageEnd(page);
    return page;
}

std::string radicalPage(const KangxiRadical& radical, const std::map<int, Entries>& byResidual)
{
    const auto& radicals = kangxiRadicals();
    std::string page = pageStart(std::string(radical.character) + "部 - " + kByRadical + " - " + kDictionary, kIndexStyle);
    page += "<h1>" + kDictionary + " · " + radicalName(radical) + "</h1>\n<p class=\"nav\">";
    page += link("./#r" + std::to_string(radical.number), "部首表");
    // The neighbours in the Kangxi order, for reading on without the table.
    if (radical.number > 1) {
        const auto& previous = radicals[static_cast<std::size_t>(radical.number - 2)];
        page += " | " + link(radicalFile(previous.number), "上一部 " + std::string(previous.character));
    }
    if (radical.number < static_cast<int>(radicals.size())) {
        const auto& next = radicals[static_cast<std::size_t>(radical.number)];
        page += " | " + link(radicalFile(next.number), "下一部 " + std::string(next.character));
    }
    page += " | " + kToPinyinIndex + "</p>\n";
    for (const auto& [residual, entries] : byResidual) {
        page += "<p class=\"chars\"><b>" + std::to_string(residual) + "画</b> ";
        appendCharacterLinks(page, entries);
        page += "</p>\n";
    }
    appendPageEnd(page);
    return page;
}

Pages buildRadicalPages()
{
    const auto& radicals = kangxiRadicals();
    std::vector<std::map<int, Entries>> byRadical(radicals.size());
    Entries others;
    for (const auto* entry : entriesByCommonness()) {
        if (radicalOf(*entry)) {
            byRadical[static_cast<std::size_t>(entry->radical - 1)][entry->residualStrokes].push_back(entry);
        } else {
            others.push_back(entry);
        }
    }
    Pages pages;
    pages.emplace("", radicalStartPage(!others.empty()));
    for (std::size_t i = 0; i < radicals.size(); ++i)
        pages.emplace(radicalFile(radicals[i].number), radicalPage(radicals[i], byRadical[i]));
    if (!others.empty())
        pages.emplace(kOtherFile, othersPage(kByRadical, kToPinyinIndex, others));
    return pages;
}

std::optional<std::string> pageOf(const Pages& pages, std::string_view file)
{
    if (file == "index.html" || file == "index.htm") file = {};
    auto found = pages.find(file);
    if (found == pages.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::optional<std::string> dictionaryPinyinIndexPage(std::string_view file)
{
    static const Pages pages = buildPinyinPages();
    return pageOf(pages, file);
}

std::optional<std::string> dictionaryRadicalIndexPage(std::string_view file)
{
    static const Pages pages = buildRadicalPages();
    return pageOf(pages, file);
}

}  // namespace corvane
