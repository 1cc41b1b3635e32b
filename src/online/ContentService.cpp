#include "online/ContentService.h"

#include <chrono>

#include <httplib.h>
#include <mutex>

#include "online/ContentRoutes.h"
#include "shell/ProductInfo.h"

namespace corvane {
namespace {

constexpr std::size_t kServingThreads = 16;
constexpr std::size_t kRequestsPerConnection = 10000;
const std::string kServerName = "Corvane/" + std::string(ProductVersion);

ContentRequest contentRequestOf(const httplib::Request& request)
{
    ContentRequest content;
    content.path = request.path;  // already percent-decoded by the library
    if (!content.path.empty() && content.path.front() == '/') content.path.erase(0, 1);
    for (const auto& [key, value] : request.params) content.query.emplace(key, value);  // keeps the first
    return content;
}

using AnswerFunction = std::function<ContentAnswer(const ContentRequest&)>;

httplib::Server::HandlerResponse answer(const AnswerFunction& pages, const httplib::Request& request,
                                        httplib::Response& response)
{
    if (request.method != "GET" && request.method != "HEAD") {
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        return httplib::Server::HandlerResponse::Handled;
    }
    ContentAnswer content = pages(contentRequestOf(request));
    response.status = content.status;
    response.set_content(std::move(content.body), content.contentType.c_str());
    return httplib::Server::HandlerResponse::Handled;
}

std::string hostInUrl(const std::string& host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

ContentService::ContentService(ContentServiceOptions options) : m_options(std::move(options)) {}

ContentService::~ContentService() { stop(); }

bool ContentService::start(std::string* error)
{
    if (m_server) {
        if (error) *error = "already started";
        return false;
    }
    auto server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
    server->set_default_headers({{"Server", kServerName}});
    server->set_keep_alive_max_count(kRequestsPerConnection);
    server->set_keep_alive_timeout(kConnectionIdleSeconds);
    server->set_read_timeout(kConnectionIdleSeconds, 0);
    server->set_write_timeout(kConnectionIdleSeconds, 0);
    server->set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, which would let a second copy of
    // the program listen on the same port and take half of the first one's clients.
    server->set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server->set_payload_max_length(64 * 1024);
    AnswerFunction pages = m_options.answer ? m_options.answer : AnswerFunction(answerContentRequest);
    server->set_pre_routing_handler([pages](const httplib::Request& request, httplib::Response& response) {
        return answer(pages, request, response);
    });
    server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("", "text/plain");
    });
    if (m_options.logLine) {
        auto log = m_options.logLine;
        server->set_logger([log](const httplib::Request& request, const httplib::Response& response) {
            log(request.method + " " + request.path + " " + std::to_string(response.status));
        });
    }

    int port = m_options.port;
    bool bound = port == 0 ? (port = server->bind_to_any_port(m_options.host)) > 0
                           : server->bind_to_port(m_options.host, port);
    if (!bound) {
        if (error) *error = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        return false;
    }
    m_port = port;
    m_server = std::move(server);
    m_running = true;
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_running = false;
    });
    // The server only takes a stop once it listens: a stop that came earlier
    // would be lost and its join would wait for ever.
    for (int waited = 0; waited < 5000 && m_running && !m_server->is_running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ContentService::stop()
{
    if (!m_server) return;
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
    m_running = false;
}

std::string ContentService::baseUrl() const
{
    return "http://" + hostInUrl(m_options.host) + ":" + std::to_string(m_port) + "/";
}

bool isContentService(const std::string& host, int port)
{
    httplib::Client client(host, port);
    client.set_connection_timeout(1, 0);
    client.set_read_timeout(2, 0);
    client.set_write_timeout(1, 0);
    httplib::Result result = client.Head("/ver/cname.txt");
    if (!result) return false;
    return result->get_header_value("Server").starts_with("Corvane/");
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
    const std::string host = "127.0.0.1";
    auto service = std::make_unique<ContentService>(ContentServiceOptions{host, preferredPort, {}, {}});
    if (!service->start()) {
        service = std::make_unique<ContentService>(ContentServiceOptions{host, 0, {}, {}});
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
