#pragma once
// The single-article items of the menus: each opens one content-server page in
// the page window, titled with the entry's title.

#include <span>
#include <string>
#include <string_view>

namespace corvane {

struct ArticleEntry {
    std::string_view title;  // also the menu caption, but for "更多下载..."
    std::string_view file;
};

struct ArticleSubmenu {
    std::string_view caption;
    std::span<const ArticleEntry> entries;
};

// Folders of the content server's articles: "/page_gs/" and "/qtzs/".
extern const std::string_view kDocumentFolder;
extern const std::string_view kFortuneFolder;

// "[&D]相关文档": the three documents above the first separator, and the
// entry behind "更多下载..." (its caption is not its title).
std::span<const ArticleEntry> documentArticles();
extern const ArticleEntry kMoreDownloadsArticle;
extern const std::string_view kMoreDownloadsCaption;
// "[&M]民俗知识": the 16 articles above the almanac pages.
std::span<const ArticleEntry> folkArticles();
// "[&Z]占卜算命": five submenus, all in kFortuneFolder.
std::span<const ArticleSubmenu> fortuneSubmenus();

// contentBase() + BuildMarker + folder + file.
std::string articleAddress(std::string_view folder, std::string_view file);

}  // namespace corvane
