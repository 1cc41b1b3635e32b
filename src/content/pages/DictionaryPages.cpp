// The character dictionary: one page per DictionaryIndex row.
#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "classics/ClassicLines.h"
#include "evaluation/Verdicts.h"
#include "naming/NameRating.h"
#include "registration/GbkCharacters.h"

#include "content/pages/ContentPages.h"
#include "content/pages/DictionaryData.h"
#include "content/pages/HtmlPage.h"
#include "knowledge/CharacterLookups.h"

namespace corvane {
namespace {

constexpr std::string_view kDictionaryTitle = "新华字典";
constexpr std::string_view kEmptyKey = "（空）";
constexpr std::string_view kUnknown = "—";
constexpr std::size_t kLinesShown = 5;
constexpr std::string_view kCharacterStyle =
    ".char{font-size:96px;line-height:1.2;margin:8px 0 12px;font-family:\"KaiTi\",\"AR PL UKai CN\",serif}"
    ".readings{font-size:20px}.readings span{margin-right:18px}"
    ".words a.word{display:inline-block;margin:0 14px 6px 0;font-size:16px}"
    ".lines li{margin-bottom:6px}.lines b,.words b{color:#b22222}.source{color:#666;margin-left:8px}"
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

void appendHeading(std::string& page, std::string_view id, std::string_view heading)
{
    page += "<h2 id=\"";
    page += id;
    page += "\">";
    page += heading;
    page += "</h2>\n";
}

// Calls visit(character) for each 2-byte character of a GBK text (ASCII bytes one at a time).
template <typename Visit>
void forEachCharacter(std::string_view text, Visit&& visit)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t width = static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
        visit(text.substr(at, width));
        at += width;
    }
}

// Whether a text of 2-byte characters holds `character` at a character boundary.
bool holdsCharacter(std::string_view text, std::string_view character)
{
    for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
        if (text.substr(at, 2) == character) return true;
    }
    return false;
}

// The program's tables first; a character they do not know is counted as the
// Kangxi dictionary does: the radical's own strokes plus those outside it.
int kangxiStrokesOf(const DictionaryEntry& entry, const KangxiRadical* radical)
{
    int kangxi = kangxiStrokes(entry.key);
    if (kangxi <= 0 && radical) kangxi = radical->strokes + entry.residualStrokes;
    return kangxi;
}

// A character as a link to its page (escaped plain text when it has none).
void appendCharacterLink(std::string& page, std::string_view character)
{
    const int number = pageOfKey(character);
    if (number <= 0) {
        appendEscapedHtml(page, character);
        return;
    }
    page += "<a href=\"";
    appendNumber(page, number);
    page += ".html\">";
    appendEscapedHtml(page, character);
    page += "</a>";
}

// Each character of `forms` as a link, separated by "、"; `fallback` when there is none.
std::string formLinks(std::string_view forms, std::string_view fallback)
{
    std::string value;
    forEachCharacter(forms, [&](std::string_view character) {
        if (!value.empty()) value += "、";
        appendCharacterLink(value, character);
    });
    return value.empty() ? std::string(fallback) : value;
}

// ---- 读音

std::vector<std::string_view> tonedReadingsOf(const DictionaryEntry& entry)
{
    std::vector<std::string_view> readings;
    std::string_view rest = entry.tonedReadings;
    while (!rest.empty()) {
        std::size_t blank = rest.find(' ');
        if (blank > 0) readings.push_back(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return readings;
}

void appendReadings(std::string& page, const DictionaryEntry& entry, const std::vector<std::string>& ourReadings,
                    bool fromUnihan)
{
    appendHeading(page, "duyin", "读音");
    std::vector<std::string_view> toned = tonedReadingsOf(entry);
    page += "<p class=\"readings\">";
    if (!toned.empty()) {
        for (std::string_view reading : toned) {
            page += "<span>";
            appendEscapedHtml(page, reading);
            page += "</span>";
        }
    } else if (!ourReadings.empty()) {
        for (const auto& reading : ourReadings) page += "<span>" + reading + "</span>";
    } else {
        page += kUnknown;
    }
    page += "</p>\n";
    if (toned.size() < 2) return;

    // The reading a name takes: the program's pinyin of a name is the first reading
    // of its table; a character the table lacks is read by its customary reading.
    std::string_view named = toned.front();
    if (!fromUnihan && !ourReadings.empty()) {
        named = {};
        for (std::string_view reading : toned) {
            if (tonelessReading(reading) == ourReadings.front()) {
                named = reading;
                break;
            }
        }
    }
    page += "<p>多音字，常用读音在前。取名读音：<b>";
    if (!named.empty()) {
        appendEscapedHtml(page, named);
        page += fromUnihan ? "</b>（通用读音；本程序的拼音表未收此字）" : "</b>（本程序为名称注拼音按此音，读音检查也以此为常用读音）";
    } else {
        page += ourReadings.front() + "</b>（本程序为名称注拼音时按此音）";
    }
    page += "</p>\n";
}

// ---- 字形

std::string gb2312Level(std::string_view key)
{
    switch (commonnessLevel(key)) {
    case 0: return "GB 2312 一级字（常用字）";
    case 1: return "GB 2312 二级字（次常用字）";
    default: break;
    }
    if (key.size() == 2 && static_cast<unsigned char>(key[0]) >= 0xA1 && static_cast<unsigned char>(key[0]) <= 0xA9 &&
        static_cast<unsigned char>(key[1]) >= 0xA1) {
        return "GB 2312 符号";
    }
    return "不在 GB 2312 内（GBK 收录）";
}

void appendForms(std::string& page, const DictionaryEntry& entry, const KangxiRadical* radical)
{
    appendHeading(page, "zixing", "字形");
    page += "<table>\n";
    appendRow(page, "简体", formLinks(entry.simplifiedForms, "同本字"));

    // The program's traditional form (the one its names are counted by) first, then Unihan's others.
    std::string traditional;
    std::string ours = traditionalOf(entry.key);
    if (!ours.empty() && ours != entry.key) traditional = ours;
    forEachCharacter(entry.traditionalForms, [&](std::string_view character) {
        if (!holdsCharacter(traditional, character)) traditional += character;
    });
    appendRow(page, "繁体", formLinks(traditional, "同本字"));
    if (!entry.variantForms.empty()) appendRow(page, "异体", formLinks(entry.variantForms, kUnknown));

    if (radical) {
        std::string value = "<a href=\"../html/" + radicalFile(radical->number) + "\">";
        value += radical->character;
        value += "</a>（第" + std::to_string(radical->number) + "部，部首" + std::to_string(radical->strokes) +
                 "画），部外" + std::to_string(entry.residualStrokes) + "画";
        appendRow(page, "康熙部首", value);
    } else {
        appendRow(page, "康熙部首", kUnknown);
    }

    int modern = simplifiedStrokes(entry.key);
    if (modern < 0 && entry.totalStrokes > 0) modern = entry.totalStrokes;
    appendRow(page, "简体笔画", modern > 0 ? std::to_string(modern) : std::string(kUnknown));
    appendRow(page, "康熙笔画", [&] {
        const int kangxi = kangxiStrokesOf(entry, radical);
        return kangxi > 0 ? std::to_string(kangxi) : std::string(kUnknown);
    }());
    appendRow(page, "五行", escapeHtml(elementOf(entry.key)));
    appendRow(page, "字级", gb2312Level(entry.key));
    page += "</table>\n";
}

// ---- 常用词语

void appendWords(std::string& page, const DictionaryEntry& entry)
{
    const std::vector<std::string_view>& words = commonWordsOf(entry.key);
    if (words.empty()) return;
    appendHeading(page, "ciyu", "常用词语");
    page += "<p class=\"words\">";
    for (std::string_view word : words) {
        // Each character leads to its own page; this page's character is marked instead.
        page += "<span class=\"word\">";
        forEachCharacter(word, [&](std::string_view character) {
            if (character == entry.key) {
                page += "<b>";
                appendEscapedHtml(page, character);
                page += "</b>";
            } else {
                appendCharacterLink(page, character);
            }
        });
        page += "</span>　";
    }
    page += "</p>\n<p class=\"note\">按使用频率排列，取自结巴分词（jieba）的词典；标为人名、地名、机构名等专名的词不收，只留下最常用的两字词（多为普通词语）。</p>\n";
}

// ---- 诗文用例

// Up to five lines holding the character, taking one work after another so that
// a character common in the Tang poems still shows its 诗经 and 论语 lines.
std::vector<std::uint32_t> chosenLines(std::string_view key)
{
    const ClassicLines& classics = ClassicLines::builtIn();
    std::span<const std::uint32_t> ids = classics.linesHolding(key);
    std::vector<std::uint32_t> chosen;
    std::array<std::size_t, kClassicWorkCount> next{};
    // ids ascend, and the works lie one after another: each work's lines are a run.
    std::array<std::pair<std::size_t, std::size_t>, kClassicWorkCount> runs{};
    for (std::size_t work = 0; work < kClassicWorkCount; ++work) {
        const auto begin = std::lower_bound(ids.begin(), ids.end(), classics.workBegin(static_cast<ClassicWork>(work)));
        const auto end = std::lower_bound(begin, ids.end(), classics.workEnd(static_cast<ClassicWork>(work)));
        runs[work] = {static_cast<std::size_t>(begin - ids.begin()), static_cast<std::size_t>(end - ids.begin())};
        next[work] = runs[work].first;
    }
    bool added = true;
    while (chosen.size() < kLinesShown && added) {
        added = false;
        for (std::size_t work = 0; work < kClassicWorkCount && chosen.size() < kLinesShown; ++work) {
            if (next[work] < runs[work].second) {
                chosen.push_back(ids[next[work]++]);
                added = true;
            }
        }
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void appendClassicLines(std::string& page, const DictionaryEntry& entry)
{
    if (!isClassicCharacter(entry.key)) return;
    std::vector<std::uint32_t> chosen = chosenLines(entry.key);
    if (chosen.empty()) return;
    appendHeading(page, "shiwen", "诗文用例");
    page += "<ol class=\"lines\">\n";
    for (std::uint32_t id : chosen) {
        const ClassicLine line = ClassicLines::builtIn().line(id);
        page += "<li>";
        forEachCharacter(line.text, [&](std::string_view character) {
            if (character == entry.key) page += "<b>";
            appendEscapedHtml(page, character);
            if (character == entry.key) page += "</b>";
        });
        // ——《诗经·周南·关雎》, ——唐诗·李白《静夜思》
        page += "<span class=\"source\">——";
        if (line.author.empty()) {
            page += "《";
            page += classicWorkName(line.work);
            if (!line.title.empty()) {
                page += "·";
                appendEscapedHtml(page, line.title);
            }
            page += "》";
        } else {
            page += classicWorkName(line.work);
            page += "·";
            appendEscapedHtml(page, line.author);
            page += "《";
            appendEscapedHtml(page, line.title);
            page += "》";
        }
        page += "</span></li>\n";
    }
    page += "</ol>\n";
}

// ---- 取名提示

// The verdict sentence of an 81-number block (after "解析结果："), tags and blanks dropped.
const std::string& verdictSentence(int number)
{
    static const std::vector<std::string> sentences = [] {
        std::vector<std::string> all(82);
        for (int n = 1; n <= 81; ++n) {
            const std::string block = verdictBlock(n);
            std::string text;
            bool inTag = false;
            for (char c : block) {
                if (c == '<') inTag = true;
                else if (c == '>') inTag = false;
                else if (!inTag && c != '\r' && c != '\n' && c != ' ' && c != '\t') text += c;
            }
            // The sentence runs from "解析结果：" to the bracketed verdict, walked character by character.
            constexpr std::string_view kResult = "解析结果：";
            std::string sentence;
            bool started = false;
            std::size_t at = 0;
            forEachCharacter(text, [&](std::string_view character) {
                at += character.size();
                if (!started) {
                    started = at >= kResult.size() && std::string_view(text).substr(at - kResult.size(), kResult.size()) == kResult;
                    return;
                }
                if (character == "（") {
                    all[static_cast<std::size_t>(n)] = sentence;
                    started = false;
                } else if (character != "　") {
                    sentence += character;
                }
            });
        }
        return all;
    }();
    return sentences[static_cast<std::size_t>(reduceStrokeNumber(number))];
}

bool isHanziKey(std::string_view key)
{
    if (key.size() != 2) return false;
    const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(key[0]) << 8 | static_cast<unsigned char>(key[1]));
    return registration::isHanzi(registration::characterKind(code));
}

void appendNamingHints(std::string& page, const DictionaryEntry& entry, const KangxiRadical* radical)
{
    appendHeading(page, "tishi", "取名提示");
    page += "<ul class=\"hints\">\n";
    if (!isHanziKey(entry.key)) {
        page += "<li>不是汉字。企业名称应当使用规范汉字（《企业名称登记管理规定》第五条），名称里不用此符号。</li>\n</ul>\n";
        return;
    }
    // What the sound-and-meaning check says of the character as a body of its own.
    bool said = false;
    for (const RatingFinding& finding : rateName({}, entry.key, {}).findings) {
        switch (finding.kind) {
        case RatingFindingKind::NegativeCharacter:
        case RatingFindingKind::UnclearReading:
        case RatingFindingKind::UncommonCharacter:
        case RatingFindingKind::HardToType:
        case RatingFindingKind::RegistrationRule:
            // A character alone is always too short a body; the other registration findings are the character's.
            if (finding.weight == FindingWeight::Hard) break;
            page += "<li>";
            appendEscapedHtml(page, finding.reason);
            page += "。</li>\n";
            said = true;
            break;
        default: break;
        }
    }
    if (!said) page += "<li>读音与字义检查对此字没有提示。</li>\n";

    const int kangxi = kangxiStrokesOf(entry, radical);
    if (kangxi > 0) {
        page += "<li>康熙笔画" + std::to_string(kangxi) + "画，计入名称的康熙笔画总数（名称的数理按总数论吉凶）。单看" +
                std::to_string(reduceStrokeNumber(kangxi)) + "数为「" + verdictFor(kangxi) + "」";
        const std::string& sentence = verdictSentence(kangxi);
        if (!sentence.empty()) page += "：" + sentence;
        page += "</li>\n";
    }
    page += "</ul>\n";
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
    page += "</div>\n";

    appendReadings(page, entry, readings, fromUnihan);
    appendForms(page, entry, radical);
    appendWords(page, entry);
    appendClassicLines(page, entry);
    appendNamingHints(page, entry, radical);

    appendHeading(page, "yingwen", "英文释义");
    page += "<p class=\"gloss\">";
    if (entry.gloss.empty()) {
        page += kUnknown;
    } else {
        appendEscapedHtml(page, entry.gloss);
    }
    page += "</p>\n<p class=\"note\">读音、部首、异体和英文释义取自 Unicode 汉字数据库（Unihan），笔画、五行和繁体用本程序的字表；诗文取自 chinese-poetry 诗词库。</p>\n";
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
