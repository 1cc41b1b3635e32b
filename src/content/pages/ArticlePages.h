#pragma once
// The naming articles: the embedded ArticleIndex (the viewer's list) and the
// article pages the content service serves under P20111229/page_Gs/ (and
// page_gs/), and the single-article pages of the menus in page_gs/ and qtzs/.
// Texts are GBK.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// ArticleIndex: one "title|file" line per article, each ended by CR LF; the
// first line is the article every other page links back to.
std::string_view articleIndex();

struct ArticleIndexRow {
    std::string_view title;  // before the line's first "|"
    std::string_view file;  // after it
};

// Splits an article table at CR LF (a trailing line break yields no row). A
// line without "|" gives its whole text as title and an empty file.
std::vector<ArticleIndexRow> articleIndexRows(std::string_view table);

// The page of an article file ("xuzhi.htm"); nullopt when no article has that file.
std::optional<std::string> articlePage(std::string_view fileName);

// The stored text of an article (title line, blank line, paragraphs separated by
// blank lines, "## " subheadings); empty when there is none.
std::string_view articleText(std::string_view fileName);

// The menus' single-article pages: folder "page_gs" or "qtzs", one page per
// stored text. The files of a folder ("sslj.htm", ...), sorted; empty for an
// unknown folder.
std::vector<std::string_view> folderArticleFiles(std::string_view folder);

// The page of such a file; nullopt when the folder has no page of that name.
std::optional<std::string> folderArticlePage(std::string_view folder, std::string_view fileName);

}  // namespace corvane
