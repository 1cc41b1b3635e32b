#pragma once
// The HTTP details of the content service that need no socket: the request
// target as the pages see it, the one byte range a request may ask for, and
// gzip compression that costs each page once.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "content/ContentRequest.h"

namespace corvane {

// "/path?key=value&..." as sent: the path percent-decoded without its leading
// "/", the query's keys and values decoded ("+" is a space), the first of a
// repeated key kept.
ContentRequest contentRequestOfTarget(std::string_view target);

// What a Range header asks of a body of `size` bytes. Only one range is
// served: a header with several, or one that cannot be read, gets the whole
// body (HTTP lets a server ignore Range); a single range that starts past
// the end is unsatisfiable (416).
struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::size_t first = 0;
    std::size_t length = 0;
};
ByteRange byteRangeOf(std::string_view rangeHeader, std::size_t size);

// True when an Accept-Encoding header admits gzip (a "q=0" refuses it).
bool acceptsGzip(std::string_view acceptEncoding);
// True for answers worth compressing: text of at least 1 KB.
bool isWorthCompressing(std::string_view contentType, std::size_t size);

// The gzip form of a page. Each distinct page is compressed once and kept
// (up to a bounded total), so a page asked for again costs a look-up.
std::shared_ptr<const std::string> gzipOnce(const std::string& body);

}  // namespace corvane
