#pragma once
// The name viewer's generated pages: one page of the result list (25 names, each
// with an add-to-favourites arrow) and the favourites (each with a delete button).
// Every name row shows the name with a dictionary link per character, its pinyin,
// simplified and Kangxi stroke counts (with totals) and the traditional forms with
// their elements. Pages are GBK HTML declaring charset gb2312; they refer to the
// pictures and link pages that writeViewerFiles (ViewerFiles.h) puts beside them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class NameListKind {
    ResultList,  // "加入自选", arrow_200.gif
    Favourites,  // "删除自选", button_prvs.gif
};

inline constexpr std::size_t kNamesPerPage = 25;

// One table row for a body (see the row template in NameListPage.cpp). Each
// character is a 2-byte slice of the body; a trailing odd byte is not shown.
std::string nameRow(std::string_view body, NameListKind kind);

// The whole page with a row per body, in order.
std::string nameListPage(const std::vector<std::string_view>& bodies, NameListKind kind);

// The bodies of `resultBodies` (each ended by CR LF; empty lines are no bodies).
std::size_t bodyCount(std::string_view resultBodies);
// Pages of 25: 26 bodies make 2 pages, 50 make 2, none make 0.
std::size_t namePageCount(std::size_t bodies);

struct NamePage {
    std::size_t page = 1;       // 1-based, brought into 1 .. pageCount (1 when there are none)
    std::size_t pageCount = 0;
    std::string html;           // the page's rows: bodies 25(page-1)+1 .. 25 page
};

// Builds one page of the result list from the list-wide text. Only the bodies of
// the page are read in full, so a page change costs the same on any list.
NamePage buildNamePage(std::string_view resultBodies, std::size_t page);

// The favourites page, a row per name.
std::string buildFavouritesPage(const std::vector<std::string>& names);

// "查看各名称属性 (当前页 " + page + " / 总页数 " + pageCount + ") "
std::string namePageCaption(std::size_t page, std::size_t pageCount);

}  // namespace corvane
