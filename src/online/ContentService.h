#pragma once
// The content service: an HTTP/1.1 server (cpp-httplib) that answers the
// content-server addresses from the page table of ContentRoutes.cpp.
//
//  - GET and HEAD only (others get 405); request logging is off unless asked for.
//  - Requests are served by a pool of threads, so a slow or silent client holds
//    one thread for at most the read time-out and never stalls the others.
//  - A request line over 8 KB gets 414, a malformed request 400.
//  - Every answer carries "Server: Corvane/<version>" (isContentService). Any
//    process can send that header: it names the program, it proves nothing.
//  - stop() returns within about a second: idle keep-alive connections and
//    stalled reads are given up after kConnectionIdleSeconds.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "online/ContentRequest.h"

namespace httplib {
class Server;
}

namespace corvane {

// The port the desktop program tries first for its built-in service (line 1's
// address until the probe has decided, see ContentBase.h).
inline constexpr int kDefaultContentPort = 8416;
inline constexpr int kConnectionIdleSeconds = 1;

struct ContentServiceOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Called for every answered request with method, path and status (nothing when empty).
    std::function<void(const std::string&)> logLine;
    // The pages; answerContentRequest (the page table) when empty.
    std::function<ContentAnswer(const ContentRequest&)> answer;
};

class ContentService {
public:
    explicit ContentService(ContentServiceOptions options = {});
    ~ContentService();
    ContentService(const ContentService&) = delete;
    ContentService& operator=(const ContentService&) = delete;

    // Binds and starts serving on a thread of its own. False (with a reason in
    // `error` when given) when the address cannot be bound.
    bool start(std::string* error = nullptr);
    // Stops serving and waits for the serving threads. Safe to call twice.
    void stop();

    bool isRunning() const { return m_running.load(); }
    int port() const { return m_port; }
    // "http://host:port/" (IPv6 hosts in brackets).
    std::string baseUrl() const;

private:
    ContentServiceOptions m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    int m_port = 0;
};

// True when a Corvane content service answers at this base URL.
bool isContentService(const std::string& host, int port);

// The desktop program's service: started once per process on 127.0.0.1 —
// on `preferredPort` when free, otherwise on any free port. A server already
// on that port is never used in its place, whatever it answers.
// Returns the base URL, "" when no service could be started. Later calls return
// the same URL. Call stopLocalContentService() before main returns.
std::string startLocalContentService(int preferredPort = kDefaultContentPort);
void stopLocalContentService();

}  // namespace corvane
