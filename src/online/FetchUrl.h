#pragma once
// One HTTP GET of a content address (libcurl). The request carries the two
// headers the content servers were written for: "Content-Type:
// application/x-www-form-urlencoded" and "Connection: close".
//
// Any failure is the empty answer: an address that is not http:// or https://,
// no connection within the connect time-out, no complete answer within the total
// time-out, an HTTP status of 400 or more, more than kMaxRedirects redirects, or
// an answer over the size limit (it is cut off there and counts as failed).
// Callable from any thread; never throws.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

struct FetchLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{20000};
    std::size_t maxBytes = 16 * 1024 * 1024;
};

inline constexpr int kMaxRedirects = 5;

// True for an address that starts with "http://" or "https://" (any letter case)
// and holds no control character or blank: the only addresses fetched or opened.
bool isWebAddress(std::string_view url);

// The answer's body bytes, or "" on any failure. `cancelled`, when given, ends a
// transfer early (checked at least about once a second) with the empty answer.
std::string fetchUrl(const std::string& url, const FetchLimits& limits = {},
                     const std::atomic<bool>* cancelled = nullptr);

// The "Server" header of the answer to a HEAD request of `url` (whatever its
// status, no redirect followed); "" when no answer came or it named no server.
std::string fetchServerHeader(const std::string& url, const FetchLimits& limits = {});

}  // namespace corvane
