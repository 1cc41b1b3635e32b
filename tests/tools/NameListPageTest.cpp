// The name viewer's pages: rows exactly by the row template, names escaped in
// text and encoded in links, pages of 25, the clicked links and the files kept
// beside the pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"
#include "tools/FavouritesList.h"
#include "tools/NameLinks.h"
#include "tools/NameListPage.h"
#include "tools/ToolTexts.h"
#include "tools/ViewerFiles.h"

namespace corvane {
namespace {

// Converts a UTF-8 literal to the GBK bytes that the page functions take and return, so expected
// values can be written as readable Chinese.
std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

// The row markup with placeholders 替换1 to 替换7 and 替换A, held as UTF-8 and converted to GBK before
// use. templateRow fills it in on its own, apart from nameRow, so the two results can be compared.
const std::string_view kRowTemplate =
    "<tr>\r\n\t\t<td>\r\n\t\t<font color=\"#0099CC\" size=3>替换1</font>\r\n\t\t</td>\r\n\t\t<td>\r\n\t\t"
    "<a href=\"ok.htm?name=替换A\">\r\n\t\t<img border=\"0\" src=\"arrow_200.gif\"</a></td>\r\n\t\t<td>替换2</td>\r\n\t\t"
    "<td>替换3<font color=\"#C0C0C0\">总:替换6</font></td>\r\n\t\t<td>替换4<font color=\"#C0C0C0\">总:替换7</font></td>"
    "\r\n\t\t<td>替换5</td>\r\n\t</tr>";

// The row as the template and its placeholders describe it, replaced one after
// another; `encode` and `escape` are how a name stands in a link and in text.
std::string templateRow(std::string_view body, NameListKind kind)
{
    // r1 to r5 collect one fragment per character for 替换1 to 替换5. r1 holds one dictionary link per
    // character, each followed by a space.
    std::string r1, r2, r3, r4, r5;
    // These totals fill 替换6 and 替换7 after the loop. For a body of two characters with simplified
    // strokes a and b, 替换6 becomes the decimal text of a+b.
    int simplifiedSum = 0, kangxiSum = 0;
    // Uses the same slicing as nameRow, so each slice is one unit the row shows. Its text cells
    // get the HTML-escaped slice, and its dictionary link gets the percent-encoded slice.
    forEachSlice(body, [&](std::string_view c) {
        CharacterAttributes a = characterAttributes(c);
        const std::string text = htmlEscape(c);
        r1 += "<a href='zidian.htm?word=" + percentEncode(c) + "'><font color='#0099CC'>" + text + "</font></a> ";
        r2 += text + "(" + a.pinyin + ")";
        r3 += text + "(" + std::to_string(a.simplifiedStrokes) + ")";
        r4 += text + "(" + std::to_string(a.kangxiStrokes) + ")";
        r5 += a.traditional + "(" + a.element + ")";
        simplifiedSum += a.simplifiedStrokes;
        kangxiSum += a.kangxiStrokes;
    });
    // The template is converted first, so the GBK placeholders below match GBK bytes and the GBK
    // values are put in without any further conversion.
    std::string row = gbk(kRowTemplate);
    // The favourites row differs only in its picture. This swap runs before any name is put in, so
    // a name that contains that file name is not changed.
    if (kind == NameListKind::Favourites) row = replaceAllText(row, "arrow_200.gif", "button_prvs.gif");
    // The replacements run one after another over the growing row in this order. A body such as
    // 替换2 checks that nameRow gives the same bytes as this sequence, even for a name that spells a
    // placeholder.
    const std::pair<std::string, std::string> steps[] = {
        {"替换1", r1}, {"替换A", percentEncode(body)}, {"替换2", r2}, {"替换3", r3},
        {"替换4", r4}, {"替换5", r5}, {"替换6", std::to_string(simplifiedSum)}, {"替换7", std::to_string(kangxiSum)}};
    // Each placeholder is converted to GBK before it is matched, and replaceAllText replaces every
    // occurrence of it.
    for (const auto& [placeholder, value] : steps) row = replaceAllText(row, gbk(placeholder), value);
    return row;
}

TEST(NameListPage, RowsFollowTheRowTemplate)
{
    // The bodies cover two, three and four characters, a single character, and a name that holds
    // placeholder text.
    for (std::string_view body : {"美达", "张三丰", "美达威华", "钟", "替换2"}) {
        for (NameListKind kind : {NameListKind::ResultList, NameListKind::Favourites})
            EXPECT_EQ(gbkToUtf8(nameRow(gbk(body), kind)), gbkToUtf8(templateRow(gbk(body), kind))) << body;
    }
    // Spot checks of the template itself, in case both sides went wrong together.
    const std::string row = gbkToUtf8(nameRow(gbk("美达"), NameListKind::ResultList));
    // In GBK, 美 is C3 C0 and 达 is B4 EF. So the dictionary link of the first character carries
    // %C3%C0, and the add link carries all four bytes.
    EXPECT_NE(row.find("<a href='zidian.htm?word=%C3%C0'><font color='#0099CC'>美</font></a> "), std::string::npos);
    EXPECT_NE(row.find("<a href=\"ok.htm?name=%C3%C0%B4%EF\">"), std::string::npos);
    EXPECT_NE(row.find("<td>美(mei)达(da)</td>"), std::string::npos);
}

TEST(NameListPage, NamesCannotAddMarkupOrLinks)
{
    // Six single-byte characters that all have a meaning in HTML or in an attribute: angle
    // brackets, both quote marks and the ampersand.
    const std::string body = "<b>\"'&";
    const std::string row = nameRow(body, NameListKind::Favourites);
    // The raw tag must not survive anywhere in the row.
    EXPECT_EQ(row.find("<b>"), std::string::npos);
    // In the link, each special byte is percent-encoded. The unencoded double quote right after it
    // shows that the attribute ends where the template closes it.
    EXPECT_NE(row.find("ok.htm?name=%3Cb%3E%22%27%26\""), std::string::npos);
    // In the text cells, the slices are entity-escaped and each is followed by (-1), the stroke
    // value these slices get in the r3 pattern of text(strokes).
    EXPECT_NE(row.find("&lt;b(-1)&gt;&quot;(-1)"), std::string::npos);
    // A stray lead byte does not carry the "<" after it past the escaping.
    EXPECT_EQ(nameRow("\xFF<", NameListKind::ResultList).find("\xFF<"), std::string::npos);
    // Escaping leaves the GBK characters as they are and rewrites only the angle brackets.
    EXPECT_EQ(htmlEscape(gbk("美<达>")), gbk("美&lt;达&gt;"));
}

TEST(NameListPage, PagesOfTwentyFive)
{
    // Builds N1 to Ncount, each ended by CR LF, as one result text.
    auto bodies = [](int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += "N" + std::to_string(i) + "\r\n";
        return text;
    };
    // Gathers the body of every add link in page order: it takes the text after the parameter up
    // to the next double quote and percent-decodes it.
    auto rowsOf = [](const std::string& html) {
        std::vector<std::string> names;
        for (std::size_t at = 0; (at = html.find("ok.htm?name=", at)) != std::string::npos;) {
            // 12 is the length of "ok.htm?name=".
            at += 12;
            names.push_back(percentDecode(html.substr(at, html.find('"', at) - at)));
        }
        return names;
    };
    // Each case gives the number of bodies, the page asked for, the page reported back, the page
    // count, and the first and last body expected on the page.
    struct Case {
        int bodies;
        std::size_t page, shownPage, pageCount;
        std::vector<std::string> first_last;
    };
    // With 26 bodies there are 2 pages, and page 2 holds only N26. Asking page 9 of 26 gives page
    // 2, the last one. With 0 bodies the page stays 1 and the page count is 0, with no rows.
    const Case cases[] = {
        {26, 1, 1, 2, {"N1", "N25"}}, {26, 2, 2, 2, {"N26", "N26"}}, {50, 2, 2, 2, {"N26", "N50"}},
        {51, 3, 3, 3, {"N51", "N51"}}, {25, 1, 1, 1, {"N1", "N25"}}, {26, 9, 2, 2, {"N26", "N26"}},
        {0, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        NamePage page = buildNamePage(bodies(c.bodies), c.page);
        EXPECT_EQ(page.page, c.shownPage);
        EXPECT_EQ(page.pageCount, c.pageCount);
        auto names = rowsOf(page.html);
        if (c.first_last.empty()) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        ASSERT_FALSE(names.empty()) << c.bodies << " " << c.page;
        EXPECT_EQ(names.front(), c.first_last[0]);
        EXPECT_EQ(names.back(), c.first_last[1]);
        EXPECT_LE(names.size(), 25u);
    }
    // A full first page of a 50-body list has exactly 25 rows.
    EXPECT_EQ(rowsOf(buildNamePage(bodies(50), 1).html).size(), 25u);
    // The empty piece between the two CR LFs is not a body, so "a", "" and "b" count as 2.
    EXPECT_EQ(bodyCount("a\r\n\r\nb"), 2u);
    // The caption ends with a space.
    EXPECT_EQ(gbkToUtf8(namePageCaption(2, 4704)), "查看各名称属性 (当前页 2 / 总页数 4704) ");
}

// The page is found by counting line breaks a block at a time; it must pick the
// same bodies as splitting the text at every CR LF does, empty pieces and stray
// CR or LF included, on lists long enough to span many blocks.
TEST(NameListPage, PagesOfLongAndOddListsMatchASplitAtEveryBreak)
{
    // CR LF makes up three of the eight pieces, so breaks are common. A lone CR or LF is not a
    // break, and "\xC3\xC0" is one GBK character.
    const std::string_view pieces[] = {"\r\n", "\r\n", "\r\n", "\r", "\n", "ab", "\xC3\xC0", "x"};
    // A fixed seed gives the same texts on every run.
    std::mt19937 random(25);
    for (int round = 0; round < 40; ++round) {
        std::string text;
        // The first 10 rounds stay short to cover edge cases. The rest reach up to 6000 pieces, so
        // the count spans many blocks.
        const int count = round < 10 ? static_cast<int>(random() % 40) : static_cast<int>(random() % 6000);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        std::vector<std::string> bodies;
        // The reference split cuts at every CR LF and drops empty pieces. Lone CR and LF bytes
        // stay inside a body.
        for (std::size_t start = 0; start < text.size();) {
            // When no CR LF is left, find gives npos and min turns it into the end of the text, so
            // the last body runs to the end.
            std::size_t end = std::min(text.find("\r\n", start), text.size());
            if (end > start) bodies.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        ASSERT_EQ(bodyCount(text), bodies.size()) << "round " << round;
        const std::size_t pages = namePageCount(bodies.size());
        // Checks the first, second, middle and last page. Pages that a short list does not have,
        // including page 0 when there are no bodies, are skipped.
        for (std::size_t page : {std::size_t(1), std::size_t(2), pages / 2 + 1, pages}) {
            if (page == 0 || page > pages) continue;
            std::vector<std::string_view> expected;
            // Takes bodies (page-1)*25 up to page*25, cut at the list's end. For 30 bodies, page 2
            // takes indices 25 to 29.
            for (std::size_t i = (page - 1) * 25; i < std::min(bodies.size(), page * 25); ++i) expected.push_back(bodies[i]);
            // Builds the page from the whole text and compares it with a page built from the
            // expected bodies directly. A miscounted break would shift a body and change the HTML.
            ASSERT_EQ(buildNamePage(text, page).html, nameListPage(expected, NameListKind::ResultList))
                << "round " << round << " page " << page;
        }
    }
}

TEST(NameListPage, PageFrameAndHeaders)
{
    // A one-body list is enough to check the frame around the rows.
    const std::string page = gbkToUtf8(buildNamePage(gbk("美达\r\n"), 1).html);
    EXPECT_NE(page.find("charset=gb2312"), std::string::npos);
    EXPECT_NE(page.find("<title>查看各名字属性</title>"), std::string::npos);
    EXPECT_NE(page.find("<table border=\"0\" width=\"950\" id=\"table1\" cellspacing=\"1\" style=\"font-size: 10pt\">"),
              std::string::npos);
    EXPECT_NE(page.find("<td width=\"58\"><font color=\"#FEA010\">加入自选</font></td>"), std::string::npos);
    EXPECT_NE(page.find("<td colspan=\"6\"><hr></td>"), std::string::npos);
    // No trace of 表格一行 may remain in the built page.
    EXPECT_EQ(page.find("表格一行"), std::string::npos);
    EXPECT_NE(page.find(gbkToUtf8(nameRow(gbk("美达"), NameListKind::ResultList))), std::string::npos);

    // The favourites page has its own 删除自选 header, has no arrow picture, and keeps the list's
    // order.
    const std::string favourites = gbkToUtf8(buildFavouritesPage({gbk("美达"), gbk("华信")}));
    EXPECT_NE(favourites.find("删除自选"), std::string::npos);
    EXPECT_EQ(favourites.find("arrow_200.gif"), std::string::npos);
    EXPECT_LT(favourites.find("name=%C3%C0%B4%EF"), favourites.find("name=%BB%AA%D0%C5"));
}

TEST(NameListPage, ClickedLinksGiveBackTheGbkBytes)
{
    struct Case {
        std::string target;
        NameLinkAction action;
        std::string value;
    };
    // The cases cover an absolute file URL, an upper-case path with lower-case hex, a name given
    // as a later parameter with an encoded slash and a lone trailing %, which is kept as it
    // stands, a dictionary link, and other targets that give None with an empty value.
    const Case cases[] = {
        {"file:///d/Corvane/ok.htm?name=%C3%C0%B4%EF", NameLinkAction::Favourite, gbk("美达")},
        {"file:///d/Corvane/OK.HTM?name=%c3%c0", NameLinkAction::Favourite, gbk("美")},
        {"ok.htm?x=1&name=a%2Fb%", NameLinkAction::Favourite, "a/b%"},
        {"file:///d/Corvane/zidian.htm?word=%D5%C5", NameLinkAction::Dictionary, gbk("张")},
        {"file:///d/Corvane/namelist.htm", NameLinkAction::None, ""},
        {"about:blank", NameLinkAction::None, ""},
    };
    for (const Case& c : cases) {
        NameLink link = parseNameLink(c.target);
        EXPECT_EQ(link.action, c.action) << c.target;
        EXPECT_EQ(link.value, c.value) << c.target;
    }
    // Whatever a name holds comes back unchanged through its link.
    for (std::string body : {gbk("美达"), std::string("\x81\x5C&name=<'%41\xFF", 14), gbk("替换A")}) {
        EXPECT_EQ(parseNameLink(favouriteLink(body)).value, body);
        EXPECT_EQ(parseNameLink(dictionaryLink(body)).value, body);
    }
}

TEST(NameListPage, ViewerFilesAreWrittenBesideThePages)
{
    testing::TemporaryHome home;
    const std::string directory = (home.root() / "data" / "Corvane").string() + "/";
    // The data directory has not been created yet, so writing the viewer files also has to create
    // it.
    ASSERT_TRUE(writeViewerFiles(directory));
    // The pictures written are byte-for-byte the copies kept in the source tree.
    EXPECT_EQ(testing::readWholeFile(directory + "arrow_200.gif"),
              testing::readWholeFile(std::string(CORVANE_SOURCE_DIR) + "/data/pictures/arrow_200.gif"));
    EXPECT_EQ(testing::readWholeFile(directory + "button_prvs.gif"),
              testing::readWholeFile(std::string(CORVANE_SOURCE_DIR) + "/data/pictures/button_prvs.gif"));
    // The add picture is GIF data, which starts with its signature.
    EXPECT_EQ(addPicture().substr(0, 6), "GIF89a");
    EXPECT_NE(gbkToUtf8(testing::readWholeFile(directory + "ok.htm")).find("<title>自选列表</title>"), std::string::npos);
    EXPECT_NE(gbkToUtf8(testing::readWholeFile(directory + "zidian.htm")).find("<title>查找字典中</title>"),
              std::string::npos);

    // writeViewerPage returns an optional path. Here it writes namelist.htm in the directory
    // given.
    auto path = writeViewerPage(directory, kNamePageFileName, "page");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, directory + "namelist.htm");
    EXPECT_EQ(testing::readWholeFile(*path), "page");

    // Page 3 of a two-body list comes back as page 1, the only page, and the file holds exactly
    // what buildNamePage gives for page 1.
    RenderedNamePage names = renderNamePage(directory, gbk("美达\r\n华信\r\n"), 3);
    ASSERT_TRUE(names.path);
    EXPECT_EQ(names.page, 1u);
    EXPECT_EQ(gbkToUtf8(names.caption), "查看各名称属性 (当前页 1 / 总页数 1) ");
    EXPECT_EQ(testing::readWholeFile(*names.path), buildNamePage(gbk("美达\r\n华信\r\n"), 1).html);

    FavouritesList favourites(directory, gbk("软件有限公司"), gbk("苏州"));
    // An empty list still writes namelist2.htm, with a count of 0.
    RenderedFavouritesPage empty = renderFavouritesPage(favourites);
    ASSERT_TRUE(empty.path);
    EXPECT_EQ(*empty.path, directory + "namelist2.htm");
    EXPECT_EQ(empty.count, 0u);
    EXPECT_EQ(gbkToUtf8(tools::kFavouritesEmptyCaption),
              "自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)");
    // The two adds go to the same file that renderFavouritesPage reads, because both use one
    // FavouritesList.
    favourites.add(gbk("美达"));
    favourites.add(gbk("华信"));
    RenderedFavouritesPage two = renderFavouritesPage(favourites);
    EXPECT_EQ(gbkToUtf8(two.caption), "自选列表 (个数 2)");
    EXPECT_EQ(testing::readWholeFile(*two.path), buildFavouritesPage({gbk("美达"), gbk("华信")}));
}

}  // namespace
}  // namespace corvane
