#include "content/ContentHttp.h"

#include <charconv>
#include <list>
#include <mutex>
#include <unordered_map>

#include <zlib.h>

#include "text/PercentEncoding.h"

namespace corvane {
namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string decodedQueryPart(std::string_view text)
{
    std::string spaced(text);
    for (char& c : spaced)
        if (c == '+') c = ' ';
    return percentDecode(spaced);
}

// A decimal number of digits only; false when empty, not digits, or too large.
bool readPosition(std::string_view text, std::size_t& value)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

ContentRequest contentRequestOfTarget(std::string_view target)
{
    ContentRequest request;
    const std::size_t question = target.find('?');
    std::string_view path = target.substr(0, question);
    request.path = percentDecode(path);
    if (!request.path.empty() && request.path.front() == '/') request.path.erase(0, 1);
    if (question == std::string_view::npos) return request;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        std::string key = decodedQueryPart(pair.substr(0, equals));
        std::string value = equals == std::string_view::npos ? std::string() : decodedQueryPart(pair.substr(equals + 1));
        request.query.emplace(std::move(key), std::move(value));  // keeps the first
    }
    return request;
}

ByteRange byteRangeOf(std::string_view rangeHeader, std::size_t size)
{
    ByteRange whole;
    const std::size_t equals = rangeHeader.find('=');
    if (equals == std::string_view::npos || !equalsIgnoringCase(trimmed(rangeHeader.substr(0, equals)), "bytes"))
        return whole;
    std::string_view ranges = trimmed(rangeHeader.substr(equals + 1));
    if (ranges.find(',') != std::string_view::npos) return whole;  // several ranges: the whole page
    const std::size_t dash = ranges.find('-');
    if (dash == std::string_view::npos) return whole;
    std::string_view firstText = trimmed(ranges.substr(0, dash));
    std::string_view lastText = trimmed(ranges.substr(dash + 1));
    std::size_t first = 0, last = 0;
    if (firstText.empty()) {  // "-N": the last N bytes
        std::size_t suffix = 0;
        if (!readPosition(lastText, suffix)) return whole;
        if (suffix == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable, 0, 0};
        if (suffix > size) suffix = size;
        return {ByteRange::Kind::Part, size - suffix, suffix};
    }
    if (!readPosition(firstText, first)) return whole;
    if (lastText.empty()) {
        last = size == 0 ? 0 : size - 1;
    } else {
        if (!readPosition(lastText, last) || last < first) return whole;
        if (size > 0 && last >= size) last = size - 1;
    }
    if (first >= size) return {ByteRange::Kind::Unsatisfiable, 0, 0};
    return {ByteRange::Kind::Part, first, last - first + 1};
}

bool acceptsGzip(std::string_view acceptEncoding)
{
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const std::size_t semicolon = item.find(';');
        std::string_view coding = trimmed(item.substr(0, semicolon));
        if (!equalsIgnoringCase(coding, "gzip") && !equalsIgnoringCase(coding, "x-gzip")) continue;
        if (semicolon == std::string_view::npos) return true;
        std::string_view parameter = trimmed(item.substr(semicolon + 1));
        if (parameter.size() < 2 || !equalsIgnoringCase(parameter.substr(0, 2), "q=")) return true;
        std::string_view weight = trimmed(parameter.substr(2));
        // q=0, q=0.0, q=0.000 refuse; anything else admits.
        return weight.find_first_not_of("0.") != std::string_view::npos;
    }
    return false;
}

bool isWorthCompressing(std::string_view contentType, std::size_t size)
{
    return size >= 1024 && (contentType.starts_with("text/") || contentType.find("javascript") != std::string_view::npos ||
                            contentType.find("json") != std::string_view::npos);
}

namespace {

std::string gzipped(const std::string& body)
{
    z_stream stream{};
    // Level 6 costs about as much as building the page once; it is paid once per page.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&stream, body.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

// The kept pages, oldest first out once their total passes the bound.
class GzipCache {
public:
    std::shared_ptr<const std::string> get(const std::string& body)
    {
        const std::size_t key = std::hash<std::string_view>()(body);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_entries.find(key);
            if (found != m_entries.end() && *found->second.original == body) return found->second.compressed;
        }
        auto compressed = std::make_shared<const std::string>(gzipped(body));
        if (compressed->empty()) return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (body.size() + compressed->size() > kMaxBytes / 4) return compressed;  // too large to keep
        auto [entry, added] = m_entries.try_emplace(key, Entry{std::make_shared<const std::string>(body), compressed});
        if (!added) return compressed;
        m_order.push_back(key);
        m_bytes += body.size() + compressed->size();
        while (m_bytes > kMaxBytes && !m_order.empty()) {
            auto oldest = m_entries.find(m_order.front());
            m_bytes -= oldest->second.original->size() + oldest->second.compressed->size();
            m_entries.erase(oldest);
            m_order.pop_front();
        }
        return compressed;
    }

private:
    static constexpr std::size_t kMaxBytes = 64u << 20;
    struct Entry {
        std::shared_ptr<const std::string> original;
        std::shared_ptr<const std::string> compressed;
    };
    std::mutex m_mutex;
    std::unordered_map<std::size_t, Entry> m_entries;
    std::list<std::size_t> m_order;
    std::size_t m_bytes = 0;
};

}  // namespace

std::shared_ptr<const std::string> gzipOnce(const std::string& body)
{
    static GzipCache cache;
    return cache.get(body);
}

}  // namespace corvane
