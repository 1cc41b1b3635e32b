#pragma once
// The content service's page table: a path, exact or a prefix ending in "/",
// mapped to the function that builds its answer. Everything else gets the 404
// page. The table itself lives in ContentRoutes.cpp; a new page is one line there.

#include <span>
#include <string_view>

#include "content/ContentRequest.h"

namespace corvane {

using ContentHandler = ContentAnswer (*)(const ContentRequest& request);

struct ContentRoute {
    std::string_view path;  // "ver/cname.txt", or "P20111229/html3/" for every path below it
    ContentHandler handler;
};

std::span<const ContentRoute> contentRoutes();

// The route for a path: an exact entry first, else the longest prefix entry.
const ContentRoute* findContentRoute(std::string_view path);

// The answer of the service: the route's answer, or the 404 page.
ContentAnswer answerContentRequest(const ContentRequest& request);

ContentAnswer notFoundAnswer();

}  // namespace corvane
