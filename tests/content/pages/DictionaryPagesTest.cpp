#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>

#include "content/pages/ContentPages.h"
#include "content/pages/HtmlPage.h"
#include "knowledge/CharacterLookups.h"
#include "knowledge/CharacterTables.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

// Every (key, page) row of DictionaryIndex, read straight from the table.
std::vector<std::pair<std::string, int>> indexRows()
{
    std::vector<std::pair<std::string, int>> rows;
    std::string_view table = CharacterTables::dictionaryIndex();
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find("\r\n", start);
        std::string_view line = table.substr(start, end - start);
        std::size_t bar = line.rfind('|');
        rows.emplace_back(std::string(line.substr(0, bar)), std::stoi(std::string(line.substr(bar + 1))));
        start = end + 2;
    }
    return rows;
}

std::set<int> linkedPages(const std::string& page)
{
    std::set<int> pages;
    static const std::regex link(R"(href="\.\./html3/([0-9]+)\.html")");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
        pages.insert(std::stoi((*it)[1]));
    }
    return pages;
}

}  // namespace

// The page of a character, as UTF-8.
std::string pageOf(const char* character)
{
    auto page = dictionaryCharacterPage(std::stoi(dictionaryPageOf(utf8ToGbk(character))));
    return page ? gbkToUtf8(*page) : std::string();
}

TEST(DictionaryPages, ThePageOfWangIs13280)
{
    ASSERT_EQ(dictionaryPageOf(utf8ToGbk("王")), "13280");
    auto gbkPage = dictionaryCharacterPage(13280);
    ASSERT_TRUE(gbkPage);
    EXPECT_EQ(dictionaryCharacterPageForFile("13280.html"), gbkPage);
    EXPECT_TRUE(isValidGbk(*gbkPage));
    std::string page = gbkToUtf8(*gbkPage);
    for (const char* expected : {"charset=gb2312", "<div class=\"char\">王</div>", "href=\"../html2/py-w.html#py-wang\"",
                                 "href=\"../html/r96.html\""}) {
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    }
}

// Each page speaks Chinese: readings with tone marks, forms and strokes, common
// words, lines of the classics, naming hints, and the English gloss last. A
// character without words or lines shows the sections it has.
TEST(DictionaryPages, CharacterPagesShowTheirSectionsInOrder)
{
    struct Case {
        const char* character;
        std::vector<const char*> expected;  // in the order the page holds them
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"王",
         {"<h2 id=\"duyin\">读音</h2>", "<span>wáng</span><span>wàng</span>", "取名读音：<b>wáng</b>", "<h2 id=\"zixing\">字形</h2>",
          "<th>繁体</th><td>同本字</td>", "玉</a>（第96部，部首5画），部外0画", "<th>简体笔画</th><td>4</td>",
          "<th>康熙笔画</th><td>4</td>", "<th>五行</th><td>土</td>", "GB 2312 一级字", "<h2 id=\"ciyu\">常用词语</h2>",
          "<b>王</b><a href=\"6956.html\">朝</a>", "<h2 id=\"shiwen\">诗文用例</h2>", "<b>王</b>室如毁<span class=\"source\">——《诗经·周南·汝坟》",
          "前<b>王</b>之踵武<span class=\"source\">——楚辞·屈原《离骚》", "<h2 id=\"tishi\">取名提示</h2>",
          "<li>读音与字义检查对此字没有提示。</li>", "康熙笔画4画", "单看4数为「凶」：坎坷前途", "<h2 id=\"yingwen\">英文释义</h2>",
          "king, ruler; royal; surname", "</body>"},
         {"yù"}},
        {"瑞",
         {"<span>ruì</span></p>", "玉</a>（第96部，部首5画），部外9画", "<th>简体笔画</th><td>13</td>", "<th>康熙笔画</th><td>14</td>",
          "常用词语", "<b>瑞</b>", "诗文用例", "<b>瑞</b>气萦丹阙", "取名提示", "单看14数为「凶」", "英文释义", "auspicious"},
         {"取名读音", "为生僻字"}},
        {"鑫",
         {"<span>xīn</span>", "金</a>（第167部，部首8画），部外16画", "<th>康熙笔画</th><td>24</td>", "GB 2312 二级字（次常用字）",
          "取名提示", "为次常用字（GB 2312二级字）", "单看24数为「吉」", "英文释义"},
         {"诗文用例"}},
        {"乐",
         {"<span>lè</span><span>yuè</span>", "多音字", "取名读音：<b>lè</b>", "<th>繁体</th><td><a href=\"19604.html\">樂</a></td>",
          "<th>简体笔画</th><td>5</td>", "<th>康熙笔画</th><td>15</td>", "<a href=\"8009.html\">音</a><b>乐</b>",
          "<a href=\"4762.html\">快</a><b>乐</b>", "钟鼓<b>乐</b>之", "有多个读音（le、yue），读法不明", "单看15数为「吉」", "happy, glad"},
         {}},
        {"丂",
         {"<span>kǎo</span><span>qiǎo</span><span>yú</span>", "取名读音：<b>kǎo</b>（通用读音；本程序的拼音表未收此字）",
          "一</a>（第1部，部首1画），部外1画", "<th>康熙笔画</th><td>2</td>", "不在 GB 2312 内", "取名提示", "为生僻字",
          "单看2数为「凶」", "英文释义"},
         {"常用词语", "诗文用例"}},
        // A traditional form: its simplified form, the registration hint, no lines (the classics are simplified).
        {"樂", {"<th>简体</th><td><a href=\"19986.html\">乐</a></td>", "繁体字", "英文释义"}, {"诗文用例"}},
    };
    for (const Case& c : cases) {
        const std::string page = pageOf(c.character);
        std::size_t at = 0;
        for (const char* expected : c.expected) {
            const std::size_t found = page.find(expected, at);
            EXPECT_NE(found, std::string::npos) << c.character << ": " << expected << " (after what came before)";
            if (found != std::string::npos) at = found;
        }
        for (const char* absent : c.absent) EXPECT_EQ(page.find(absent), std::string::npos) << c.character << ": " << absent;
    }
}

TEST(DictionaryPages, WordsComeMostUsedFirstAndLinkEachCharacter)
{
    // jieba counts 音乐 far more often than 音乐家, and 快乐 more than 欢乐.
    const std::string le = pageOf("乐");
    const std::size_t words = le.find("<p class=\"words\">");
    ASSERT_NE(words, std::string::npos);
    const std::string list = le.substr(words, le.find("</p>", words) - words);
    EXPECT_LT(list.find(">音</a><b>乐</b></span>"), list.find(">音</a><b>乐</b><a href=\"20755.html\">家</a>"));
    EXPECT_LT(list.find(">快</a><b>乐</b>"), list.find(">欢</a><b>乐</b>"));
    // At most 20 words; a word repeating the character (天天) is listed once.
    std::size_t count = 0;
    for (std::size_t at = list.find("class=\"word\""); at != std::string::npos; at = list.find("class=\"word\"", at + 1)) ++count;
    EXPECT_EQ(count, 20u);
    const std::string tian = pageOf("天");
    const std::size_t first = tian.find("<b>天</b><b>天</b>");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(tian.find("<b>天</b><b>天</b>", first + 1), std::string::npos);
    // Every word links its other characters to pages that exist.
    for (int number : linkedPages(le)) EXPECT_TRUE(dictionaryCharacterPage(number)) << number;
}

TEST(DictionaryPages, EveryIndexRowHasItsPageAndNoOtherNumberHasOne)
{
    auto rows = indexRows();
    ASSERT_EQ(rows.size(), 21082u);
    std::set<int> pages;
    for (const auto& [key, number] : rows) {
        pages.insert(number);
        auto page = dictionaryCharacterPage(number);
        ASSERT_TRUE(page) << number;
        if (!key.empty()) {
            EXPECT_NE(page->find("<div class=\"char\">" + escapeHtml(key) + "</div>"), std::string::npos) << number;
        }
    }
    for (int number : {-1, 0, 1, 1603, 25726, 1000000}) EXPECT_FALSE(dictionaryCharacterPage(number)) << number;
    for (int number = 1604; number <= 25725; ++number) {
        if (!pages.count(number)) {
            EXPECT_FALSE(dictionaryCharacterPage(number)) << number;
            break;
        }
    }
}

namespace {

// A dictionary page by its path below P20111229/ ("html2/py-w.html"), as the service answers it.
std::optional<std::string> dictionaryPage(const std::string& path)
{
    if (path.starts_with("html3/")) return dictionaryCharacterPageForFile(path.substr(6));
    if (path.starts_with("html2/")) return dictionaryPinyinIndexPage(path.substr(6));
    if (path.starts_with("html/")) return dictionaryRadicalIndexPage(path.substr(5));
    return std::nullopt;
}

std::vector<std::string> hrefsOf(const std::string& page)
{
    std::vector<std::string> hrefs;
    for (std::size_t at = page.find("href=\""); at != std::string::npos; at = page.find("href=\"", at)) {
        at += 6;
        hrefs.push_back(page.substr(at, page.find('"', at) - at));
    }
    return hrefs;
}

std::set<std::string> idsOf(const std::string& page)
{
    std::set<std::string> ids;
    for (std::size_t at = page.find(" id=\""); at != std::string::npos; at = page.find(" id=\"", at)) {
        at += 5;
        ids.insert(page.substr(at, page.find('"', at) - at));
    }
    return ids;
}

struct Link {
    std::string path;      // below P20111229/
    std::string fragment;  // without "#"
};

// A link of the page at `from` ("html2/py-w.html"), resolved as a browser does for these relative forms.
Link resolve(const std::string& from, const std::string& href)
{
    const std::string folder = from.substr(0, from.find('/') + 1);
    const std::size_t hash = href.find('#');
    Link link{href.substr(0, hash), hash == std::string::npos ? "" : href.substr(hash + 1)};
    if (link.path.empty()) link.path = from;
    else if (link.path.starts_with("../")) link.path = link.path.substr(3);
    else if (link.path.starts_with("./")) link.path = folder + link.path.substr(2);
    else link.path = folder + link.path;
    return link;
}

// Every index page reachable from the two start pages, by path.
std::map<std::string, std::string> crawlIndexPages()
{
    std::map<std::string, std::string> pages;
    std::vector<std::string> waiting = {"html2/", "html/"};
    while (!waiting.empty()) {
        const std::string path = waiting.back();
        waiting.pop_back();
        if (pages.count(path)) continue;
        auto page = dictionaryPage(path);
        if (!page) continue;  // reported by the link check
        for (const std::string& href : hrefsOf(*page)) {
            Link link = resolve(path, href);
            if (!link.path.starts_with("html3/")) waiting.push_back(link.path);
        }
        pages.emplace(path, std::move(*page));
    }
    return pages;
}

// The characters of each heading of an index page: the text of the links after
// each <h3 id="py-..."> or <b>N画</b>, by heading.
std::map<std::string, std::vector<std::string>> charactersByHeading(const std::string& gbkPage)
{
    std::map<std::string, std::vector<std::string>> groups;
    static const std::regex group(R"re((?:<h3 id="([^"]+)">[^<]*</h3>\n<p class="chars">|<b>([0-9]+画)</b> )((?:<a href="\.\./html3/[0-9]+\.html">[^<]*</a>)*))re");
    static const std::regex link(R"re(<a href="\.\./html3/[0-9]+\.html">([^<]*)</a>)re");
    const std::string page = gbkToUtf8(gbkPage);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), group); it != std::sregex_iterator(); ++it) {
        const std::string heading = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        const std::string links = (*it)[3].str();
        auto& characters = groups[heading];
        for (auto c = std::sregex_iterator(links.begin(), links.end(), link); c != std::sregex_iterator(); ++c)
            characters.push_back(utf8ToGbk((*c)[1].str()));
    }
    return groups;
}

bool isLevelOne(const std::string& gbk)
{
    if (gbk.size() != 2) return false;
    const auto lead = static_cast<unsigned char>(gbk[0]), trail = static_cast<unsigned char>(gbk[1]);
    return lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1;
}

}  // namespace

// Every link of every index page and character page leads to a page the service
// has, and to an id on it; together the index pages list every character page.
TEST(DictionaryPages, TheIndexesLinkEveryCharacterPageAndEveryLinkLeadsSomewhere)
{
    std::set<int> all;
    for (const auto& row : indexRows()) all.insert(row.second);
    const auto indexPages = crawlIndexPages();
    std::map<std::string, std::set<std::string>> ids;
    for (const auto& [path, page] : indexPages) ids.emplace(path, idsOf(page));
    auto expectLinkLeadsSomewhere = [&](const std::string& from, const std::string& href) {
        const Link link = resolve(from, href);
        if (link.path.starts_with("html3/")) {
            EXPECT_TRUE(link.fragment.empty()) << from << " -> " << href;
            return;
        }
        auto target = ids.find(link.path);
        ASSERT_NE(target, ids.end()) << from << " -> " << href;
        if (!link.fragment.empty()) {
            EXPECT_TRUE(target->second.count(link.fragment)) << from << " -> " << href;
        }
    };

    std::set<int> linked;
    for (const auto& [path, page] : indexPages) {
        EXPECT_TRUE(isValidGbk(page)) << path;
        EXPECT_NE(page.find("charset=gb2312"), std::string::npos) << path;
        // Small enough for the window to show at once: the largest initial is about 2,000 characters.
        EXPECT_LT(page.size(), 128u * 1024) << path;
        for (const std::string& href : hrefsOf(page)) expectLinkLeadsSomewhere(path, href);
        for (int number : linkedPages(page)) linked.insert(number);
    }
    EXPECT_EQ(linked, all);
    for (int number : all) {
        const std::string path = "html3/" + std::to_string(number) + ".html";
        for (const std::string& href : hrefsOf(*dictionaryPage(path))) expectLinkLeadsSomewhere(path, href);
    }

    std::string pinyin = gbkToUtf8(*dictionaryPinyinIndexPage(""));
    EXPECT_EQ(dictionaryPinyinIndexPage("index.html"), dictionaryPinyinIndexPage(""));
    EXPECT_NE(pinyin.find("<a id=\"py-wang\" href=\"py-w.html#py-wang\">wang</a>"), std::string::npos);
    std::string wPage = gbkToUtf8(*dictionaryPinyinIndexPage("py-w.html"));
    EXPECT_NE(wPage.find("<h3 id=\"py-wang\">wang</h3>"), std::string::npos);
    EXPECT_NE(wPage.find("<a href=\"../html3/13280.html\">王</a>"), std::string::npos);
    std::string radical = gbkToUtf8(*dictionaryRadicalIndexPage("r96.html"));
    EXPECT_NE(radical.find("<h1>新华字典 · 玉 部（第96部，5画）</h1>"), std::string::npos);
    EXPECT_TRUE(dictionaryRadicalIndexPage("r214.html"));
    for (const char* odd : {"x.html", "r0.html", "r215.html", "r096.html", "py-.html", "py-A.html", "index", "/"}) {
        EXPECT_FALSE(dictionaryPinyinIndexPage(odd)) << odd;
        EXPECT_FALSE(dictionaryRadicalIndexPage(odd)) << odd;
    }
}

// The radical table lists the radicals in the Kangxi order, under stroke headings
// that rise and each stand once.
TEST(DictionaryPages, TheRadicalTableHasEachStrokeHeadingOnceInRisingOrder)
{
    const std::string table = gbkToUtf8(*dictionaryRadicalIndexPage(""));
    static const std::regex row(R"re(<tr><th>([0-9]+)画</th><td class="chars">((?:<a id="r[0-9]+"[^>]*>[^<]*</a>)*)</td></tr>)re");
    static const std::regex radical(R"re(<a id="r([0-9]+)")re");
    std::vector<int> headings;
    std::vector<int> radicals;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it) {
        headings.push_back(std::stoi((*it)[1]));
        const std::string cells = (*it)[2].str();
        for (auto r = std::sregex_iterator(cells.begin(), cells.end(), radical); r != std::sregex_iterator(); ++r)
            radicals.push_back(std::stoi((*r)[1]));
    }
    ASSERT_EQ(headings.size(), 17u) << table.substr(0, 2000);
    EXPECT_TRUE(std::is_sorted(headings.begin(), headings.end(), std::less_equal<int>()) &&
                std::adjacent_find(headings.begin(), headings.end()) == headings.end());
    EXPECT_EQ(headings.front(), 1);
    EXPECT_EQ(headings.back(), 17);
    ASSERT_EQ(radicals.size(), 214u);
    for (std::size_t i = 0; i < radicals.size(); ++i) EXPECT_EQ(radicals[i], static_cast<int>(i) + 1);
    // Radicals whose modern glyph has another count stand where the Kangxi order puts them.
    for (const auto& [file, heading] : std::vector<std::pair<const char*, const char*>>{
             {"r54.html", "廴 部（第54部，3画）"}, {"r98.html", "瓦 部（第98部，5画）"},
             {"r188.html", "骨 部（第188部，10画）"}, {"r213.html", "龜 部（第213部，16画）"}}) {
        EXPECT_NE(gbkToUtf8(*dictionaryRadicalIndexPage(file)).find(heading), std::string::npos) << heading;
    }
}

// Under a reading (and under a radical's stroke count) the common characters
// come first: GB2312 level 1 before level 2 before the rest.
TEST(DictionaryPages, CommonCharactersComeFirstUnderEachHeading)
{
    struct Case {
        const char* file;
        const char* heading;
        const char* firstCharacters;  // UTF-8, the start of the heading
    };
    for (const Case& c : {Case{"py-a.html", "py-ai", "埃挨哎唉哀皑癌蔼矮艾碍爱隘"}, Case{"py-w.html", "py-wang", "汪王亡枉网往旺望忘妄"},
                          Case{"py-z.html", "py-zhong", "中盅忠钟衷终种肿重仲众"}, Case{"py-l.html", "py-li", "厘梨犁黎篱狸离漓理李里"}}) {
        auto groups = charactersByHeading(*dictionaryPinyinIndexPage(c.file));
        const auto& characters = groups[c.heading];
        std::string start;
        for (std::size_t i = 0; i < characters.size() && start.size() < utf8ToGbk(c.firstCharacters).size(); ++i)
            start += characters[i];
        EXPECT_EQ(gbkToUtf8(start), c.firstCharacters) << c.heading;
    }
    for (const auto& [path, page] : crawlIndexPages()) {
        for (const auto& [heading, characters] : charactersByHeading(page)) {
            auto firstOther = std::find_if(characters.begin(), characters.end(), [](const std::string& c) { return !isLevelOne(c); });
            EXPECT_TRUE(std::none_of(firstOther, characters.end(), isLevelOne)) << path << " " << heading;
        }
    }
}

TEST(DictionaryPages, OddFileNamesHaveNoPage)
{
    const std::string odd[] = {"", ".html", "13280", "13280.htm", "013280.html", "+13280.html", "-1.html",
                               "../13280.html", "13280.html/", "13280.html%00", std::string("13280\0.html", 11),
                               "1328O.html", "99999999999.html", std::string(1024, '1') + ".html",
                               "%2e%2e%2f13280.html", "\x81\x40.html"};
    for (const auto& name : odd) EXPECT_FALSE(dictionaryCharacterPageForFile(name)) << name;
}
