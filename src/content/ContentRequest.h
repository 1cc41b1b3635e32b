#pragma once
// One request to the content service and its answer, as the page builders see
// them: no sockets, no headers, just bytes.

#include <map>
#include <string>

namespace corvane {

struct ContentRequest {
    std::string path;  // percent-decoded bytes, without the leading "/"
    std::map<std::string, std::string> query;  // percent-decoded bytes; the first value of a repeated key
};

struct ContentAnswer {
    int status = 200;
    std::string contentType = "text/html; charset=gb2312";
    std::string body;  // GBK bytes
};

}  // namespace corvane
