#include "content/ContentPageRoutes.h"

#include <ctime>
#include <optional>

#include "balance/ChineseCalendar.h"
#include "content/ContentRoutes.h"
#include "content/ContentSiteFiles.h"
#include "content/DuplicateQueryAnswer.h"
#include "content/pages/ArticlePages.h"
#include "content/pages/ContentPages.h"
#include "content/pages/HtmlPage.h"
#include "shell/ProductInfo.h"

namespace corvane {
namespace {

ContentAnswer pageAnswer(std::string body)
{
    ContentAnswer answer;
    answer.body = std::move(body);
    return answer;
}

ContentAnswer pageOrNotFound(std::optional<std::string> body)
{
    return body ? pageAnswer(std::move(*body)) : notFoundAnswer();
}

CalendarDate today()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<std::string_view> queryValue(const ContentRequest& request, const std::string& key)
{
    auto found = request.query.find(key);
    if (found == request.query.end()) return std::nullopt;
    return std::string_view(found->second);
}

// The part of the path after a prefix route.
std::string_view pathAfter(const ContentRequest& request, std::string_view prefix)
{
    std::string_view path = request.path;
    return path.substr(std::min(prefix.size(), path.size()));
}

// The program's home page: what it is and what this service serves.
std::string aboutPage()
{
    const std::string title = std::string(ProductName) + " " + std::string(ProductVersion);
    std::string page = pageStart(title);
    page += "<h1>";
    appendEscapedHtml(page, title);
    page += "</h1>\n<p>";
    appendEscapedHtml(page, std::string(ProductName) +
                                "是为在中国大陆注册的公司取名的桌面程序：按地区前缀、字词限定和行业后缀成批生成名称，"
                                "按五行、笔画、拼音和文字筛选，测算名称，查询重名。");
    page += "</p>\n<p>";
    appendEscapedHtml(page, "本页和程序里的文章、新华字典、万年历、黄道吉日、常用文档、重名查询都由程序自带的内容服务提供，"
                            "它随程序启动，只在本机运行。");
    page += "</p>\n<p>";
    appendEscapedHtml(page, "遇到问题请在本项目的问题跟踪中提交，写明版本号、操作步骤、看到的结果和预期的结果。");
    page += "</p>\n";
    appendPageEnd(page);
    return page;
}

}  // namespace

ContentAnswer dictionaryCharacterAnswer(const ContentRequest& request)
{
    return pageOrNotFound(dictionaryCharacterPageForFile(pathAfter(request, "P20111229/html3/")));
}

ContentAnswer dictionaryPinyinIndexAnswer(const ContentRequest& request)
{
    return pageOrNotFound(dictionaryPinyinIndexPage(pathAfter(request, "P20111229/html2/")));
}

ContentAnswer dictionaryRadicalIndexAnswer(const ContentRequest& request)
{
    return pageOrNotFound(dictionaryRadicalIndexPage(pathAfter(request, "P20111229/html/")));
}

ContentAnswer todayAnswer(const ContentRequest& request)
{
    return pageAnswer(todayPage(queryValue(request, "key").value_or(""), today()));
}

ContentAnswer auspiciousDaysAnswer(const ContentRequest&) { return pageAnswer(auspiciousDaysPage(today())); }

ContentAnswer calendarMonthAnswer(const ContentRequest& request)
{
    return pageAnswer(calendarPageForQuery(queryValue(request, "y"), queryValue(request, "m"), today()));
}

ContentAnswer documentsAnswer(const ContentRequest&) { return pageAnswer(documentsPage()); }

ContentAnswer duplicateQueryAnswer(const ContentRequest& request)
{
    // The state holds the registry for as long as this query uses it; a load under way is never waited for.
    return pageAnswer(corvane::duplicateQueryAnswer(contentRegistry().current(), queryValue(request, "key").value_or("")));
}

ContentAnswer registryStateAnswer(const ContentRequest&)
{
    ContentAnswer answer;
    answer.contentType = "text/plain; charset=gb2312";
    answer.body = corvane::registryStateAnswer(contentRegistry().current());
    return answer;
}

ContentAnswer aboutAnswer(const ContentRequest&) { return pageAnswer(aboutPage()); }

ContentAnswer articleAnswer(const ContentRequest& request)
{
    // page_Gs/ and page_gs/ are equally long; page_gs/ holds the menus' own pages
    // and, like page_Gs/, every article of the list.
    const std::string_view file = pathAfter(request, "P20111229/page_Gs/");
    if (request.path.starts_with("P20111229/page_gs/")) {
        if (auto page = folderArticlePage("page_gs", file)) return pageAnswer(std::move(*page));
    }
    return pageOrNotFound(articlePage(file));
}

ContentAnswer folderArticleAnswer(const ContentRequest& request)
{
    return pageOrNotFound(folderArticlePage("qtzs", pathAfter(request, "P20111229/qtzs/")));
}

}  // namespace corvane
