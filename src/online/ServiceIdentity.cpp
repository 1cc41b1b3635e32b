#include "online/ServiceIdentity.h"

#include <chrono>

#include "online/FetchUrl.h"

namespace corvane {

bool isContentService(const std::string& host, int port)
{
    const bool bareIpv6 = host.find(':') != std::string::npos && !host.starts_with("[");
    const std::string url =
        "http://" + (bareIpv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/ver/cname.txt";
    FetchLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(1000);
    limits.totalTimeout = std::chrono::milliseconds(3000);
    return fetchServerHeader(url, limits).starts_with("Corvane/");
}

}  // namespace corvane
