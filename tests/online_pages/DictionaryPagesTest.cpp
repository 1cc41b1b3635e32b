#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "knowledge/CharacterLookups.h"
#include "knowledge/CharacterTables.h"
#include "online/pages/ContentPages.h"
#include "online/pages/HtmlPage.h"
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
          "英文释义（Unihan）", "king, ruler; royal; surname", "href=\"../html2/#py-wang\"", "href=\"../html/#r96\""}) {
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

TEST(DictionaryPages, BothIndexesLinkEveryCharacterPage)
{
    std::set<int> all;
    for (const auto& row : indexRows()) all.insert(row.second);
    for (const std::string& index : {dictionaryPinyinIndex(), dictionaryRadicalIndex()}) {
        EXPECT_TRUE(isValidGbk(index));
        EXPECT_EQ(linkedPages(index), all);
    }
    std::string pinyin = gbkToUtf8(dictionaryPinyinIndex());
    EXPECT_NE(pinyin.find("<h3 id=\"py-wang\">wang</h3>"), std::string::npos);
    std::string radical = gbkToUtf8(dictionaryRadicalIndex());
    EXPECT_NE(radical.find("<h2 id=\"r96\">玉 部（第96部，5画）</h2>"), std::string::npos);
    EXPECT_NE(radical.find("<h2 id=\"r214\">"), std::string::npos);
}

TEST(DictionaryPages, OddFileNamesHaveNoPage)
{
    const std::string odd[] = {"", ".html", "13280", "13280.htm", "013280.html", "+13280.html", "-1.html",
                               "../13280.html", "13280.html/", "13280.html%00", std::string("13280\0.html", 11),
                               "1328O.html", "99999999999.html", std::string(1024, '1') + ".html",
                               "%2e%2e%2f13280.html", "\x81\x40.html"};
    for (const auto& name : odd) EXPECT_FALSE(dictionaryCharacterPageForFile(name)) << name;
}
