#pragma once
// The content service: an event-driven HTTP/1.1 server (Boost.Beast, four
// threads share every connection) that answers the content-server addresses
// from the page table of ContentRoutes.cpp.
//
//  - GET and HEAD only (others get 405); request logging is off unless asked for.
//  - A connection costs a socket, not a thread: slow, silent or idle clients
//    never hold the others up. A request's head must arrive whole within
//    kRequestHeadSeconds; a kept-alive connection must send its next request
//    whole within kConnectionIdleSeconds; each client address holds at most
//    ContentServiceOptions::connectionsPerAddress connections at once.
//  - Pipelined requests are answered one after the other, in order.
//  - A request line over 8 KB gets 414, other heads over 8 KB or a malformed
//    request 400, a body over 64 KB 413.
//  - One byte range at most ("Range: bytes=..."; several get the whole page,
//    an unsatisfiable one 416); gzip only, each page compressed once and kept.
//  - Every answer carries "Server: Corvane/<version>" (isContentService in online/). Any
//    process can send that header: it names the program, it proves nothing.
//  - stop() returns at once: every connection is closed.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/ContentRequest.h"

namespace corvane {

// The port the desktop program tries first for its built-in service (line 1's
// address until the probe has decided, see ContentBase.h).
inline constexpr int kDefaultContentPort = 8416;
inline constexpr int kConnectionIdleSeconds = 2;
inline constexpr int kRequestHeadSeconds = 5;

struct ContentServiceOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Called for every answered request with method, target as sent and status,
    // control characters escaped (nothing when empty).
    std::function<void(const std::string&)> logLine;
    // The pages; answerContentRequest (the page table) when empty.
    std::function<ContentAnswer(const ContentRequest&)> answer;
    // Connections one client address may hold open; more are closed at once.
    int connectionsPerAddress = 64;
    // Builds the dictionary's tables and index pages as soon as the service runs,
    // so no client's first request pays for them. For a service that lives until
    // its process stops it in order (corvane serve): the build reads tables that
    // end with the process, so a service torn down at exit must not run it.
    bool buildPagesAtStart = false;
};

class ContentService {
public:
    class Server;  // the sockets; defined where the server library is included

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
    std::unique_ptr<Server> m_server;
    std::atomic<bool> m_running{false};
    int m_port = 0;
};

// The bytes the service would send back for these bytes arriving on one
// connection: every request in them answered in order, as on a socket (for
// tests and fuzzing). `pages` as in ContentServiceOptions::answer.
std::string answerConnectionBytes(std::string_view bytes,
                                  const std::function<ContentAnswer(const ContentRequest&)>& pages = {});

// The desktop program's service: started once per process on 127.0.0.1 —
// on `preferredPort` when free, otherwise on any free port. A server already
// on that port is never used in its place, whatever it answers.
// Returns the base URL, "" when no service could be started. Later calls return
// the same URL. Call stopLocalContentService() before main returns.
std::string startLocalContentService(int preferredPort = kDefaultContentPort);
void stopLocalContentService();

}  // namespace corvane
