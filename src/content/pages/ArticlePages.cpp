#include "content/pages/ArticlePages.h"

#include <map>

#include "content/pages/HtmlPage.h"
#include "text/EmbeddedText.h"

CORVANE_DECLARE_EMBEDDED(corvane_content_article_index)
CORVANE_DECLARE_EMBEDDED(corvane_content_articles)
CORVANE_DECLARE_EMBEDDED(corvane_content_page_gs)
CORVANE_DECLARE_EMBEDDED(corvane_content_qtzs)

namespace corvane {
namespace {

constexpr std::string_view kArticleStyle =
    "body{max-width:46em;line-height:1.7}h1{font-size:1.5em}h2{font-size:1.15em;margin-top:1.4em}"
    "p{text-indent:2em}p.back{text-indent:0;margin-top:2em;border-top:1px solid #ccc;padding-top:.6em}";
constexpr std::string_view kBackToFirst = "返回：";

using ArticleMap = std::map<std::string_view, std::string_view>;

// A bundle holds every article as "\f<file>\n<text>".
ArticleMap bundledArticles(std::string_view bundle)
{
    ArticleMap articles;
    while (!bundle.empty()) {
        std::size_t start = bundle.find('\f');
        if (start == std::string_view::npos) break;
        bundle.remove_prefix(start + 1);
        std::size_t nameEnd = bundle.find('\n');
        if (nameEnd == std::string_view::npos) break;
        std::string_view file = bundle.substr(0, nameEnd);
        bundle.remove_prefix(nameEnd + 1);
        std::size_t next = bundle.find('\f');
        articles.emplace(file, bundle.substr(0, next));
        bundle.remove_prefix(next == std::string_view::npos ? bundle.size() : next);
    }
    return articles;
}

const ArticleMap& articles()
{
    static const ArticleMap all = bundledArticles(CORVANE_EMBEDDED_TEXT(corvane_content_articles));
    return all;
}

const ArticleMap* folderArticles(std::string_view folder)
{
    static const ArticleMap pageGs = bundledArticles(CORVANE_EMBEDDED_TEXT(corvane_content_page_gs));
    static const ArticleMap qtzs = bundledArticles(CORVANE_EMBEDDED_TEXT(corvane_content_qtzs));
    if (folder == "page_gs") return &pageGs;
    if (folder == "qtzs") return &qtzs;
    return nullptr;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Paragraphs are separated by blank lines; a paragraph's single line breaks stay.
void appendParagraphs(std::string& page, std::string_view body)
{
    while (!body.empty()) {
        std::size_t gap = body.find("\n\n");
        std::string_view paragraph = trimmed(body.substr(0, gap));
        body.remove_prefix(gap == std::string_view::npos ? body.size() : gap + 2);
        if (paragraph.empty()) continue;
        const bool heading = paragraph.starts_with("## ");
        if (heading) paragraph = trimmed(paragraph.substr(3));
        page += heading ? "<h2>" : "<p>";
        for (std::size_t at = 0;;) {
            std::size_t lineEnd = paragraph.find('\n', at);
            appendEscapedHtml(page, paragraph.substr(at, lineEnd == std::string_view::npos ? lineEnd : lineEnd - at));
            if (lineEnd == std::string_view::npos) break;
            page += "<br>";
            at = lineEnd + 1;
        }
        page += heading ? "</h2>\n" : "</p>\n";
    }
}

// The page of a stored article text; a page of the article list (fileName not
// empty) links back to the list's first article.
std::string renderedArticle(std::string_view text, std::string_view fileName);

}  // namespace

std::string_view articleIndex() { return CORVANE_EMBEDDED_TEXT(corvane_content_article_index); }

std::vector<ArticleIndexRow> articleIndexRows(std::string_view table)
{
    std::vector<ArticleIndexRow> rows;
    while (!table.empty()) {
        std::size_t lineEnd = table.find("\r\n");
        std::string_view line = table.substr(0, lineEnd);
        table.remove_prefix(lineEnd == std::string_view::npos ? table.size() : lineEnd + 2);
        std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            rows.push_back({line, {}});
        } else {
            rows.push_back({line.substr(0, bar), line.substr(bar + 1)});
        }
    }
    return rows;
}

std::string_view articleText(std::string_view fileName)
{
    auto found = articles().find(fileName);
    return found == articles().end() ? std::string_view{} : found->second;
}

std::optional<std::string> articlePage(std::string_view fileName)
{
    std::string_view text = articleText(fileName);
    if (text.empty()) return std::nullopt;
    return renderedArticle(text, fileName);
}

std::vector<std::string_view> folderArticleFiles(std::string_view folder)
{
    std::vector<std::string_view> files;
    if (const ArticleMap* all = folderArticles(folder)) {
        for (const auto& [file, text] : *all) files.push_back(file);
    }
    return files;
}

std::optional<std::string> folderArticlePage(std::string_view folder, std::string_view fileName)
{
    const ArticleMap* all = folderArticles(folder);
    if (!all) return std::nullopt;
    auto found = all->find(fileName);
    if (found == all->end() || found->second.empty()) return std::nullopt;
    // These pages stand alone: they are opened from a menu, not from the article list.
    return renderedArticle(found->second, {});
}

namespace {

std::string renderedArticle(std::string_view text, std::string_view fileName)
{
    std::size_t titleEnd = text.find('\n');
    std::string_view title = trimmed(text.substr(0, titleEnd));
    std::string_view body = titleEnd == std::string_view::npos ? std::string_view{} : text.substr(titleEnd + 1);

    std::string page = pageStart(title, kArticleStyle);
    page += "<h1>";
    appendEscapedHtml(page, title);
    page += "</h1>\n";
    appendParagraphs(page, body);

    const std::vector<ArticleIndexRow> rows = articleIndexRows(articleIndex());
    if (!fileName.empty() && !rows.empty() && rows.front().file != fileName) {
        page += "<p class=\"back\">";
        page += kBackToFirst;
        page += "<a href=\"";
        appendEscapedHtml(page, rows.front().file);
        page += "\">";
        appendEscapedHtml(page, rows.front().title);
        page += "</a></p>\n";
    }
    appendPageEnd(page);
    return page;
}

}  // namespace

}  // namespace corvane
