#include "content/ContentService.h"

#include <sys/resource.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "content/ContentHttp.h"
#include "content/ContentRoutes.h"
#include "shell/ProductInfo.h"
#include "text/ControlCharacters.h"

namespace corvane {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using AnswerFunction = std::function<ContentAnswer(const ContentRequest&)>;

constexpr int kServingThreads = 4;
constexpr std::size_t kMaxHead = 8 * 1024;
constexpr std::uint64_t kMaxBody = 64 * 1024;
constexpr int kWriteSeconds = 15;
constexpr int kListenBacklog = 1024;
// A character page and the two index start pages: each fills a table that
// every later page of its kind reads.
constexpr const char* kPagesBuiltAtStart[] = {"P20111229/html3/13280.html", "P20111229/html2/", "P20111229/html/"};
const std::string kServerName = "Corvane/" + std::string(ProductVersion);

Response emptyResponse(http::status status, unsigned version, bool keepAlive)
{
    Response response{status, version};
    response.set(http::field::server, kServerName);
    response.keep_alive(keepAlive);
    response.content_length(0);
    return response;
}

// The answer to a request the parser refused; the connection closes after it.
// A head over the limit is 414 while its request line was not yet read whole.
Response refusalOf(const beast::error_code& error, const http::request_parser<http::string_body>& parser)
{
    http::status status = http::status::bad_request;
    if (error == http::error::body_limit)
        status = http::status::payload_too_large;
    else if (error == http::error::header_limit && parser.get().target().empty())
        status = http::status::uri_too_long;
    return emptyResponse(status, 11, false);
}

ContentAnswer pageOf(const AnswerFunction& pages, const Request& request)
{
    try {
        return pages(contentRequestOfTarget(std::string_view(request.target().data(), request.target().size())));
    } catch (...) {
        return ContentAnswer{500, "text/plain", {}};
    }
}

// The whole answer to one parsed request: the page, cut to its one range or
// compressed when the client takes gzip, headers as for GET when it is HEAD.
Response respond(const AnswerFunction& pages, const Request& request)
{
    if (request.version() != 10 && request.version() != 11) return emptyResponse(http::status::bad_request, 11, false);
    const bool head = request.method() == http::verb::head;
    if (request.method() != http::verb::get && !head) {
        Response refused = emptyResponse(http::status::method_not_allowed, request.version(), request.keep_alive());
        refused.set(http::field::allow, "GET, HEAD");
        return refused;
    }
    ContentAnswer page = pageOf(pages, request);
    Response response{static_cast<http::status>(page.status), request.version()};
    response.set(http::field::server, kServerName);
    response.set(http::field::content_type, page.contentType);
    response.keep_alive(request.keep_alive());
    std::string body = std::move(page.body);
    bool whole = page.status == 200;
    if (whole) {
        response.set(http::field::accept_ranges, "bytes");
        auto range = request.find(http::field::range);
        if (!head && range != request.end() && request.find(http::field::if_range) == request.end()) {
            const ByteRange asked = byteRangeOf(std::string_view(range->value().data(), range->value().size()), body.size());
            const std::string size = std::to_string(body.size());
            if (asked.kind == ByteRange::Kind::Unsatisfiable) {
                response.result(http::status::range_not_satisfiable);
                response.set(http::field::content_range, "bytes */" + size);
                body.clear();
                whole = false;
            } else if (asked.kind == ByteRange::Kind::Part) {
                response.result(http::status::partial_content);
                response.set(http::field::content_range, "bytes " + std::to_string(asked.first) + "-" +
                                                             std::to_string(asked.first + asked.length - 1) + "/" + size);
                body = body.substr(asked.first, asked.length);
                whole = false;
            }
        }
    }
    if (whole && isWorthCompressing(page.contentType, body.size())) {
        response.set(http::field::vary, "Accept-Encoding");
        auto encodings = request.find(http::field::accept_encoding);
        if (encodings != request.end() &&
            acceptsGzip(std::string_view(encodings->value().data(), encodings->value().size()))) {
            if (auto compressed = gzipOnce(body)) {
                body = *compressed;
                response.set(http::field::content_encoding, "gzip");
            }
        }
    }
    if (head) {
        response.content_length(body.size());
    } else {
        response.body() = std::move(body);
        response.prepare_payload();
    }
    return response;
}

std::string logLineOf(const Request& request, const Response& response)
{
    return escapeControlCharacters(std::string(request.method_string()) + " " + std::string(request.target()) + " " +
                                   std::to_string(response.result_int()));
}

void limitParser(http::request_parser<http::string_body>& parser)
{
    parser.header_limit(kMaxHead);
    parser.body_limit(kMaxBody);
}

std::string hostInUrl(const std::string& host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// The connections the process may hold: its file limit less room for everything else.
std::size_t connectionLimit()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 4096;
    return files.rlim_cur > 128 ? static_cast<std::size_t>(files.rlim_cur - 64) : 64;
}

}  // namespace

// A few threads run every socket, each connection on a strand of its own; a
// page is built where its request was read (the slowest page takes a few
// milliseconds), so one thread's page never holds up the other threads' I/O.
class ContentService::Server {
public:
    Server(const ContentServiceOptions& options)
        : m_pages(options.answer ? options.answer : AnswerFunction(answerContentRequest)),
          m_buildPagesAtStart(options.buildPagesAtStart && !options.answer),
          m_log(options.logLine),
          m_perAddress(options.connectionsPerAddress > 0 ? static_cast<std::size_t>(options.connectionsPerAddress) : 1),
          m_maxConnections(connectionLimit())
    {
    }

    bool bind(const std::string& host, int port, std::string& error)
    {
        beast::error_code code;
        tcp::resolver resolver(m_io);
        auto endpoints = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, code);
        if (code || endpoints.empty()) {
            error = "cannot listen on " + host + ":" + std::to_string(port) + " (" + code.message() + ")";
            return false;
        }
        const tcp::endpoint endpoint = endpoints.begin()->endpoint();
        m_acceptor.open(endpoint.protocol(), code);
        // Not SO_REUSEPORT: a second copy of the program must not share the port.
        if (!code) m_acceptor.set_option(net::socket_base::reuse_address(true), code);
        if (!code) m_acceptor.bind(endpoint, code);
        if (!code) m_acceptor.listen(kListenBacklog, code);
        if (code) {
            error = "cannot listen on " + host + ":" + std::to_string(port) + " (" + code.message() + ")";
            return false;
        }
        m_port = m_acceptor.local_endpoint().port();
        return true;
    }

    int port() const { return m_port; }

    void run()
    {
        accept();
        // The dictionary's tables and index pages are built on first use; build
        // them now on one serving thread when asked to.
        if (m_buildPagesAtStart)
            net::post(m_io, [this] {
                for (const char* path : kPagesBuiltAtStart) m_pages(ContentRequest{path, {}});
            });
        for (int i = 0; i < kServingThreads; ++i) m_threads.emplace_back([this] { m_io.run(); });
    }

    void stop()
    {
        m_io.stop();
        for (std::thread& thread : m_threads)
            if (thread.joinable()) thread.join();
    }

    ~Server() { stop(); }

    const AnswerFunction& pages() const { return m_pages; }
    void log(const Request& request, const Response& response)
    {
        if (m_log) m_log(logLineOf(request, response));
    }

    void release(const net::ip::address& address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_total;
        auto found = m_open.find(address);
        if (found != m_open.end() && --found->second == 0) m_open.erase(found);
    }

private:
    void accept();
    void admit(tcp::socket socket);

    AnswerFunction m_pages;
    const bool m_buildPagesAtStart;  // and the pages are the program's own, not a test's stand-in
    std::function<void(const std::string&)> m_log;
    const std::size_t m_perAddress;
    const std::size_t m_maxConnections;
    std::mutex m_mutex;
    std::map<net::ip::address, std::size_t> m_open;
    std::size_t m_total = 0;
    net::io_context m_io{kServingThreads};
    tcp::acceptor m_acceptor{m_io};
    net::steady_timer m_retry{m_io};
    std::vector<std::thread> m_threads;
    int m_port = 0;
};

namespace {

// One client connection: read a request (its head within the deadline), build
// the answer, write it, and read the next; pipelined requests wait
// in the buffer and are answered in order.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, net::ip::address address, ContentService::Server& server)
        : m_stream(std::move(socket)), m_address(std::move(address)), m_server(server)
    {
    }
    ~Connection() { m_server.release(m_address); }

    void start() { read(kRequestHeadSeconds); }

private:
    void read(int seconds)
    {
        m_parser.emplace();
        limitParser(*m_parser);
        m_stream.expires_after(std::chrono::seconds(seconds));
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->received(error); });
    }

    void received(const beast::error_code& error)
    {
        if (error) {
            // A closed connection, a deadline passed or a stop: nothing to answer.
            if (error == http::error::end_of_stream || error == beast::error::timeout ||
                error == net::error::operation_aborted || error == net::error::connection_reset ||
                error == net::error::eof)
                return close();
            return write(refusalOf(error, *m_parser));
        }
        m_request = m_parser->release();
        Response response = respond(m_server.pages(), m_request);
        m_server.log(m_request, response);
        write(std::move(response));
    }

    void write(Response response)
    {
        m_response = std::move(response);
        m_stream.expires_after(std::chrono::seconds(kWriteSeconds));
        http::async_write(m_stream, *m_response, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error || !self->m_response->keep_alive()) return self->close();
            self->m_response.reset();
            self->m_request = {};
            self->read(kConnectionIdleSeconds);
        });
    }

    void close()
    {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.close();
    }

    beast::tcp_stream m_stream;
    net::ip::address m_address;
    ContentService::Server& m_server;
    beast::flat_buffer m_buffer{kMaxHead};
    std::optional<http::request_parser<http::string_body>> m_parser;
    Request m_request;
    std::optional<Response> m_response;
};

}  // namespace

void ContentService::Server::accept()
{
    m_acceptor.async_accept(net::make_strand(m_io), [this](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted) return;
        if (!error) {
            admit(std::move(socket));
            return accept();
        }
        // Out of file descriptors and the like: try again shortly, not in a busy loop.
        m_retry.expires_after(std::chrono::milliseconds(50));
        m_retry.async_wait([this](beast::error_code waitError) {
            if (!waitError) accept();
        });
    });
}

void ContentService::Server::admit(tcp::socket socket)
{
    beast::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t& open = m_open[peer.address()];
        if (open >= m_perAddress || m_total >= m_maxConnections) {
            if (open == 0) m_open.erase(peer.address());
            return;  // the socket closes here
        }
        ++open;
        ++m_total;
    }
    socket.set_option(tcp::no_delay(true), error);
    std::make_shared<Connection>(std::move(socket), peer.address(), *this)->start();
}

ContentService::ContentService(ContentServiceOptions options) : m_options(std::move(options)) {}

ContentService::~ContentService() { stop(); }

bool ContentService::start(std::string* error)
{
    if (m_server) {
        if (error) *error = "already started";
        return false;
    }
    if (m_options.host.empty()) {
        if (error) *error = "no host to listen on";
        return false;
    }
    auto server = std::make_unique<Server>(m_options);
    std::string reason;
    if (!server->bind(m_options.host, m_options.port, reason)) {
        if (error) *error = reason;
        return false;
    }
    m_port = server->port();
    m_server = std::move(server);
    m_server->run();
    m_running = true;
    return true;
}

void ContentService::stop()
{
    if (!m_server) return;
    m_server->stop();
    m_server.reset();
    m_running = false;
}

std::string ContentService::baseUrl() const
{
    return "http://" + hostInUrl(m_options.host) + ":" + std::to_string(m_port) + "/";
}

namespace {

// A connection's bytes held in memory, for answerConnectionBytes.
class BytesStream {
public:
    using executor_type = net::any_io_executor;
    explicit BytesStream(std::string_view bytes) : m_bytes(bytes) {}

    template <class Buffers>
    std::size_t read_some(const Buffers& buffers, beast::error_code& error)
    {
        if (m_bytes.empty()) {
            error = net::error::eof;
            return 0;
        }
        const std::size_t copied = net::buffer_copy(buffers, net::buffer(m_bytes.data(), m_bytes.size()));
        m_bytes.remove_prefix(copied);
        error = {};
        return copied;
    }
    template <class Buffers>
    std::size_t read_some(const Buffers& buffers)
    {
        beast::error_code error;
        return read_some(buffers, error);
    }
    template <class Buffers>
    std::size_t write_some(const Buffers& buffers, beast::error_code& error)
    {
        error = {};
        const std::size_t size = net::buffer_size(buffers);
        for (auto buffer : beast::buffers_range_ref(buffers))
            m_written.append(static_cast<const char*>(buffer.data()), buffer.size());
        return size;
    }
    template <class Buffers>
    std::size_t write_some(const Buffers& buffers)
    {
        beast::error_code error;
        return write_some(buffers, error);
    }

    std::string& written() { return m_written; }

private:
    std::string_view m_bytes;
    std::string m_written;
};

}  // namespace

std::string answerConnectionBytes(std::string_view bytes, const std::function<ContentAnswer(const ContentRequest&)>& pages)
{
    const AnswerFunction answer = pages ? pages : AnswerFunction(answerContentRequest);
    BytesStream stream(bytes);
    beast::flat_buffer buffer{kMaxHead};
    for (;;) {
        http::request_parser<http::string_body> parser;
        limitParser(parser);
        beast::error_code error;
        http::read(stream, buffer, parser, error);
        if (error == http::error::end_of_stream || error == net::error::eof || error == http::error::partial_message)
            break;
        Response response = error ? refusalOf(error, parser) : respond(answer, parser.get());
        http::write(stream, response, error);
        if (!response.keep_alive()) break;
    }
    return std::move(stream.written());
}

namespace {

std::mutex g_localMutex;
std::unique_ptr<ContentService> g_localService;
std::string g_localBaseUrl;

}  // namespace

std::string startLocalContentService(int preferredPort)
{
    std::lock_guard<std::mutex> lock(g_localMutex);
    if (!g_localBaseUrl.empty()) return g_localBaseUrl;
    ContentServiceOptions options;
    options.host = "127.0.0.1";
    options.port = preferredPort;
    auto service = std::make_unique<ContentService>(options);
    if (!service->start()) {
        // Another process holds the port: the program serves itself elsewhere
        // and never adopts a server it did not start.
        options.port = 0;
        service = std::make_unique<ContentService>(options);
        if (!service->start()) return {};
    }
    g_localBaseUrl = service->baseUrl();
    g_localService = std::move(service);
    return g_localBaseUrl;
}

void stopLocalContentService()
{
    std::lock_guard<std::mutex> lock(g_localMutex);
    if (g_localService) g_localService->stop();
    g_localService.reset();
    g_localBaseUrl.clear();
}

}  // namespace corvane
