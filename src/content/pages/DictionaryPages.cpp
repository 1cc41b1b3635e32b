// The character dictionary: one page per DictionaryIndex row.
#include <algorithm>
#include <charconv>

#include "content/pages/ContentPages.h"
#include "content/pages/DictionaryData.h"
#include "content/pages/HtmlPage.h"
#include "knowledge/CharacterLookups.h"

namespace corvane {
namespace {

constexpr std::string_view kDictionaryTitle = "新华字典";
constexpr std::string_view kEmptyKey = "（空）";
constexpr std::string_view kUnknown = "—";
constexpr std::string_view kCharacterStyle =
    ".char{font-size:96px;line-height:1.2;margin:8px 0 12px;font-family:\"KaiTi\",\"AR PL UKai CN\",serif}"
    ".gloss{font-family:sans-serif}";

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

std::string buildCharacterPage(const DictionaryEntry& entry)
{
    std::string title = entry.key.empty() ? std::string(kEmptyKey) : std::string(entry.key);
    title += " - ";
    title += kDictionaryTitle;
    std::string page = pageStart(title, kCharacterStyle);

    bool fromUnihan = false;
    std::vector<std::string> readings = readingsOf(entry, fromUnihan);
    const KangxiRadical* radical = radicalOf(entry);

    // Back to the index pages that list this character: its initial's page at its
    // first reading, its radical's page (or the pages of the other entries).
    page += "<p class=\"nav\"><a href=\"../html2/";
    if (!readings.empty() && readings.front()[0] >= 'a' && readings.front()[0] <= 'z') {
        page += pinyinInitialFile(readings.front()[0]);
        page += "#py-";
        page += readings.front();
    } else {
        page += kOtherEntriesFile;
    }
    page += "\">按拼音查字</a> | <a href=\"../html/";
    page += radical ? radicalFile(radical->number) : std::string(kOtherEntriesFile);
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
        value = "<a href=\"../html/" + radicalFile(radical->number) + "\">";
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

}  // namespace corvane
