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

TEST(DictionaryPages, ThePageOfWangIs13280AndShowsItsData)
{
    ASSERT_EQ(dictionaryPageOf(utf8ToGbk("王")), "13280");
    auto gbkPage = dictionaryCharacterPage(13280);
    ASSERT_TRUE(gbkPage);
    EXPECT_EQ(dictionaryCharacterPageForFile("13280.html"), gbkPage);
    EXPECT_TRUE(isValidGbk(*gbkPage));
    std::string page = gbkToUtf8(*gbkPage);
    for (const char* expected :
         {"charset=gb2312", "<div class=\"char\">王</div>", "<th>拼音</th><td>wang</td>", "<th>现代笔画</th><td>4</td>",
          "<th>康熙笔画</th><td>4</td>", "<th>繁体</th><td>王</td>", "<th>五行</th><td>土</td>", "玉</a>（第96部，5画），部外笔画 0",
          "英文释义（Unihan）", "king, ruler; royal; surname", "href=\"../html2/py-w.html#py-wang\"", "href=\"../html/r96.html\""}) {
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    }
}

TEST(DictionaryPages, ShowEveryReadingTraditionalFormAndUnihanFactsOutsideGb2312)
{
    // 长 has two readings in our table and a traditional form.
    std::string chang = gbkToUtf8(*dictionaryCharacterPage(std::stoi(dictionaryPageOf(utf8ToGbk("长")))));
    EXPECT_NE(chang.find("<th>拼音</th><td>zhang，chang</td>"), std::string::npos);
    EXPECT_NE(chang.find("<th>繁体</th><td>長</td>"), std::string::npos);
    // 羭 ends in the byte of "|" and lies outside GB2312: its reading and strokes come from Unihan.
    std::string yu = gbkToUtf8(*dictionaryCharacterPage(25574));
    EXPECT_NE(yu.find("<div class=\"char\">羭</div>"), std::string::npos);
    EXPECT_NE(yu.find("<th>拼音（Unihan）</th><td>yu</td>"), std::string::npos);
    EXPECT_NE(yu.find("<th>现代笔画</th><td>15</td>"), std::string::npos);
    EXPECT_NE(yu.find("（第123部，6画），部外笔画 9"), std::string::npos);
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
