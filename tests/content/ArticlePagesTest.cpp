#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "content/pages/ArticlePages.h"
#include "online/FetchUrl.h"
#include "platform/GbkConversion.h"

namespace corvane {
namespace {

std::string utf8(std::string_view gbk) { return gbkToUtf8(gbk); }

TEST(ArticleIndex, HoldsThe351LinesInTheirFixedFormAndSize)
{
    const std::string_view table = articleIndex();
    EXPECT_EQ(table.size(), 13430u);
    EXPECT_TRUE(isValidGbk(table));
    EXPECT_TRUE(table.ends_with("\r\n"));

    const auto rows = articleIndexRows(table);
    ASSERT_EQ(rows.size(), 351u);
    EXPECT_EQ(utf8(rows.front().title), "重要取名知识(必看)");
    EXPECT_EQ(rows.front().file, "xuzhi.htm");
    EXPECT_EQ(utf8(rows.back().title), "效益受企业名称影响吗");
    EXPECT_EQ(rows.back().file, "C20107ED356.htm");
    for (const char* line : {"公司起名六大注意|C20107QR1.htm\r\n", "超市起名应该遵循什么原则|C20107MO5.htm\r\n"})
        EXPECT_NE(table.find(utf8ToGbk(line)), std::string_view::npos) << line;

    const std::regex filePattern("C20107[A-Z]{2}[0-9]+\\.htm");
    std::map<std::string_view, int> files;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_TRUE(std::regex_match(std::string(rows[i].file), filePattern)) << rows[i].file;
        EXPECT_EQ(rows[i].title.find('\n'), std::string_view::npos);
        EXPECT_EQ(++files[rows[i].file], 1) << rows[i].file << " listed twice";
    }
}

TEST(ArticleIndex, RowsSplitAtCrLfAndTheFirstBar)
{
    struct Case {
        std::string_view table;
        std::vector<std::pair<std::string_view, std::string_view>> rows;
    };
    for (const Case& c : {
             Case{"", {}},
             Case{"a|b.htm\r\n", {{"a", "b.htm"}}},
             Case{"a|b.htm\r\nc|d.htm", {{"a", "b.htm"}, {"c", "d.htm"}}},
             Case{"a|b|c\r\n\r\nno bar\r\n", {{"a", "b|c"}, {"", ""}, {"no bar", ""}}},
             Case{"a\nb|c\r\n", {{"a\nb", "c"}}},  // a bare LF is no line end
         }) {
        const auto rows = articleIndexRows(c.table);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.table;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].title, c.rows[i].first) << c.table;
            EXPECT_EQ(rows[i].file, c.rows[i].second) << c.table;
        }
    }
}

// The text between <p> and </p> of every body paragraph of a page (the link back
// to the first article is the same on every page and left out).
std::vector<std::string> bodyParagraphs(const std::string& page)
{
    std::vector<std::string> paragraphs;
    for (std::size_t at = page.find("<p>"); at != std::string::npos; at = page.find("<p>", at)) {
        at += 3;
        std::size_t end = page.find("</p>", at);
        if (end == std::string::npos) break;
        paragraphs.push_back(page.substr(at, end - at));
    }
    return paragraphs;
}

// Every line of the list opens a real page on the service; no two articles
// share a paragraph.
TEST(ArticlePages, EveryIndexLineHasItsOwnPageOnTheService)
{
    setContentSiteFiles({});
    ContentService service;
    ASSERT_TRUE(service.start());
    const std::string base = service.baseUrl() + "P20111229/page_Gs/";

    std::map<std::string, std::string> paragraphOwner;
    std::size_t pages = 0;
    for (const ArticleIndexRow& row : articleIndexRows(articleIndex())) {
        const std::string file(row.file);
        const std::string page = fetchUrl(base + file);
        ASSERT_FALSE(page.empty()) << file << " is not served";
        ++pages;
        EXPECT_TRUE(isValidGbk(page)) << file;
        EXPECT_NE(page.find("charset=gb2312"), std::string::npos) << file;
        EXPECT_NE(page.find("<title>" + std::string(row.title) + "</title>"), std::string::npos) << file;
        EXPECT_NE(page.find("<h1>" + std::string(row.title) + "</h1>"), std::string::npos) << file;
        if (file != "xuzhi.htm") {
            EXPECT_NE(page.find("<a href=\"xuzhi.htm\">"), std::string::npos) << file;
        }

        const auto paragraphs = bodyParagraphs(page);
        std::size_t characters = 0;
        for (const std::string& paragraph : paragraphs) {
            characters += utf8(paragraph).size() / 3;
            auto [owner, fresh] = paragraphOwner.emplace(paragraph, file);
            EXPECT_TRUE(fresh) << file << " repeats a paragraph of " << owner->second << ": "
                               << utf8(paragraph).substr(0, 60);
        }
        EXPECT_GE(characters, 400u) << file << " is too short";
    }
    EXPECT_EQ(pages, 351u);
    EXPECT_EQ(fetchUrl(service.baseUrl() + "P20111229/page_gs/C20107QR1.htm"), fetchUrl(base + "C20107QR1.htm"))
        << "the lower-case folder serves the same articles";
}

TEST(ArticlePages, OddFilesAreNotFound)
{
    for (const char* odd : {"", "index.txt", "xuzhi.txt", "xuzhi", "XUZHI.htm", "../ver/cname.txt", "xuzhi.htm/",
                            "C20107QR1.htm\n", "no-such.htm"})
        EXPECT_FALSE(articlePage(odd)) << odd;

    setContentSiteFiles({});
    ContentService service;
    ASSERT_TRUE(service.start());
    for (const char* odd : {"P20111229/page_Gs/", "P20111229/page_Gs/nothing.htm", "P20111229/page_Gs/../ver/cname.txt",
                            "P20111229/page_GS/xuzhi.htm", "P20111229/page_Gs/sub/xuzhi.htm"})
        EXPECT_EQ(fetchUrl(service.baseUrl() + odd), "") << odd << ": a 404 reads as no answer";
}

// The menus' own pages: [&D] and [&M] open these files of page_gs/, titled as
// their entries (the "更多下载..." page as "相关文档下载").
const std::vector<std::pair<const char*, const char*>> kPageGsEntries = {
    {"doc1.htm", "企业名称预先核准申请书"}, {"doc2.htm", "企业名称预先核准通知书"},
    {"Gong_Si_Fa.htm", "中华人民共和国公司法"}, {"doc888.htm", "相关文档下载"},
    {"sslj.htm", "三十六计"}, {"cydyzb.htm", "常用多音字表"}, {"rydcydyxz.htm", "容易读错音的一些字"},
    {"zggddxsmzh.htm", "中国古代的姓氏名字号"}, {"zgzyqsgxjb.htm", "中国主要亲属关系简表"},
    {"gdwhcshb.htm", "古代文化常识汇编"}, {"zglscdgydzjb.htm", "中国历史朝代对照简表"},
    {"zggddjsf.htm", "中国古代的计时法"}, {"zgggcssh.htm", "中国各个城市市花"},
    {"zgssmzfbjb.htm", "中国少数民族分布简表"}, {"zwzyjrjb.htm", "中外重要节日简表"},
    {"essjqb.htm", "二十四节气表"}, {"gnctqhb.htm", "国内长途区号表"}, {"gjctqhb.htm", "国际长途区号表"},
    {"wgszzqzxsjb.htm", "省自治区直辖市简表"}, {"rklxj.htm", "绕口令选集"},
};

TEST(MenuPages, EveryMenuEntryOfPageGsHasItsTitledPage)
{
    const auto files = folderArticleFiles("page_gs");
    for (const auto& [file, title] : kPageGsEntries) {
        const auto page = folderArticlePage("page_gs", file);
        ASSERT_TRUE(page) << file << " is missing";
        EXPECT_NE(page->find("<h1>" + utf8ToGbk(title) + "</h1>"), std::string::npos) << file;
        EXPECT_EQ(page->find("xuzhi.htm"), std::string::npos) << file << ": a menu page stands alone";
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file << " is not listed";
    }
}

// Every page of page_gs/ and qtzs/ (whatever the folders hold) is served, and
// no paragraph appears on two pages of page_Gs/, page_gs/ and qtzs/.
TEST(MenuPages, EveryFolderPageIsServedAndNoPageSharesAParagraph)
{
    std::map<std::string, std::string> paragraphOwner;
    auto own = [&](const std::string& page, const std::string& where) {
        for (const std::string& paragraph : bodyParagraphs(page)) {
            auto [owner, fresh] = paragraphOwner.emplace(paragraph, where);
            EXPECT_TRUE(fresh || owner->second == where)
                << where << " repeats a paragraph of " << owner->second << ": " << utf8(paragraph).substr(0, 60);
        }
    };
    for (const ArticleIndexRow& row : articleIndexRows(articleIndex())) {
        own(articlePage(row.file).value_or(""), "page_Gs/" + std::string(row.file));
    }

    setContentSiteFiles({});
    ContentService service;
    ASSERT_TRUE(service.start());
    for (const char* folder : {"page_gs", "qtzs"}) {
        for (std::string_view file : folderArticleFiles(folder)) {
            const std::string where = std::string(folder) + "/" + std::string(file);
            const std::string page = fetchUrl(service.baseUrl() + "P20111229/" + where);
            ASSERT_FALSE(page.empty()) << where << " is not served";
            EXPECT_EQ(page, folderArticlePage(folder, file).value_or("")) << where;
            EXPECT_TRUE(isValidGbk(page)) << where;
            EXPECT_NE(page.find("charset=gb2312"), std::string::npos) << where;
            own(page, where);
        }
    }
}

TEST(MenuPages, UnknownFoldersAndFilesAreNotFound)
{
    for (const auto& [folder, file] : std::vector<std::pair<const char*, const char*>>{
             {"page_Gs", "xuzhi.htm"}, {"pages", "sslj.htm"}, {"", "sslj.htm"}, {"page_gs", "sslj.txt"},
             {"page_gs", "SSLJ.htm"}, {"page_gs", ""}, {"qtzs", "nothing.htm"}})
        EXPECT_FALSE(folderArticlePage(folder, file)) << folder << "/" << file;
    EXPECT_TRUE(folderArticleFiles("elsewhere").empty());

    setContentSiteFiles({});
    ContentService service;
    ASSERT_TRUE(service.start());
    for (const char* odd : {"P20111229/qtzs/", "P20111229/qtzs/nothing.htm", "P20111229/qtzs/..%2Fpage_gs%2Fsslj.htm",
                            "P20111229/page_gs/nothing.htm", "P20111229/page_gs/sslj.txt", "P20111229/page_Gs/sslj.htm"})
        EXPECT_EQ(fetchUrl(service.baseUrl() + odd), "") << odd << ": a 404 reads as no answer";
    EXPECT_FALSE(fetchUrl(service.baseUrl() + "P20111229/page_gs/sslj.htm").empty());
}

}  // namespace
}  // namespace corvane
