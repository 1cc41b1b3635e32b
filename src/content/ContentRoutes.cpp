#include "content/ContentRoutes.h"

#include <array>

#include "content/ContentPageRoutes.h"
#include "content/ContentSiteFiles.h"

namespace corvane {
namespace {

// The service's pages. Paths are GBK bytes without the leading "/".
const std::array kRoutes = {
    ContentRoute{"ver/cname.txt", versionFileAnswer},
    ContentRoute{"P20111229/html3/", dictionaryCharacterAnswer},
    ContentRoute{"P20111229/html2/", dictionaryPinyinIndexAnswer},
    ContentRoute{"P20111229/html/", dictionaryRadicalIndexAnswer},
    ContentRoute{"today/index.asp", todayAnswer},
    ContentRoute{"P20111229/j2011.htm", auspiciousDaysAnswer},
    ContentRoute{"wnl2/index.html", calendarMonthAnswer},
    ContentRoute{"P20111229/doc/list.asp", documentsAnswer},
    ContentRoute{"P20111229/companyname_gs/list.asp", duplicateQueryAnswer},
    ContentRoute{"P20111229/companyname_gs/registry.asp", registryStateAnswer},
    ContentRoute{"P20111229/about.htm", aboutAnswer},
    ContentRoute{"P20111229/page_Gs/", articleAnswer},
    ContentRoute{"P20111229/page_gs/", articleAnswer},
    ContentRoute{"P20111229/qtzs/", folderArticleAnswer},
};

bool isPrefixRoute(std::string_view routePath) { return !routePath.empty() && routePath.back() == '/'; }

}  // namespace

std::span<const ContentRoute> contentRoutes() { return kRoutes; }

const ContentRoute* findContentRoute(std::string_view path)
{
    const ContentRoute* best = nullptr;
    for (const ContentRoute& route : kRoutes) {
        if (!isPrefixRoute(route.path)) {
            if (route.path == path) return &route;
        } else if (path.starts_with(route.path) && (!best || route.path.size() > best->path.size())) {
            best = &route;
        }
    }
    return best;
}

ContentAnswer notFoundAnswer()
{
    ContentAnswer answer;
    answer.status = 404;
    answer.body =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "<title>404 找不到网页</title></head>"
        "<body><h3>找不到您要访问的网页</h3><p>该网页不存在或已被移除。</p></body></html>";
    return answer;
}

ContentAnswer answerContentRequest(const ContentRequest& request)
{
    const ContentRoute* route = findContentRoute(request.path);
    return route ? route->handler(request) : notFoundAnswer();
}

}  // namespace corvane
