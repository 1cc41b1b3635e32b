#pragma once
// Raw HTTP/1.1 clients for the content service's load and abuse tests and its
// benchmarks: keep-alive connections from any 127.0.0.x address (the service
// limits connections per client address), answers framed by Content-Length.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <string_view>

namespace corvane::testing {

class HttpConnection {
public:
    struct Answer {
        int status = 0;  // 0: no answer (closed or timed out)
        std::string head;
        std::string body;
    };

    explicit HttpConnection(int port, const std::string& sourceAddress = "127.0.0.1", int timeoutMs = 5000)
        : m_timeoutMs(timeoutMs)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0) return;
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        int yes = 1;
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
            ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_socket);
            m_socket = -1;
        }
    }
    ~HttpConnection()
    {
        if (m_socket >= 0) ::close(m_socket);
    }
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connected() const { return m_socket >= 0; }

    bool send(std::string_view bytes)
    {
        while (m_socket >= 0 && !bytes.empty()) {
            const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return m_socket >= 0;
    }

    static std::string request(std::string_view path, std::string_view headers = {})
    {
        return "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(headers) + "\r\n";
    }

    Answer get(std::string_view path, std::string_view headers = {})
    {
        return send(request(path, headers)) ? receive() : Answer{};
    }

    // The next answer on the connection (HEAD answers have no body: pass false).
    Answer receive(bool withBody = true)
    {
        Answer answer;
        while (!takeAnswer(answer, withBody))
            if (!fill(m_timeoutMs)) return {};
        return answer;
    }

    // For many connections on one thread: the socket to poll, and what one
    // read of it brings; true (with `answer`) once a whole answer is there.
    int socket() const { return m_socket; }
    bool readAvailable(Answer& answer, bool& closed)
    {
        closed = !fill(0);
        return takeAnswer(answer, true);
    }

    // True when the peer closes the connection within `waitMs` (data before that is dropped);
    // 0 looks once without waiting.
    bool closedWithin(int waitMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        char buffer[4096];
        do {
            pollfd ready{m_socket, POLLIN, 0};
            if (::poll(&ready, 1, waitMs > 0 ? 50 : 0) <= 0) continue;
            const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (got <= 0) return true;
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

    // The value of a header in an answer's head ("" when absent), the name matched without regard to case.
    static std::string header(const std::string& head, std::string_view name)
    {
        std::string lower = head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string key = "\r\n" + std::string(name) + ":";
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find(key);
        if (at == std::string::npos) return {};
        std::size_t start = at + key.size();
        while (start < head.size() && head[start] == ' ') ++start;
        return head.substr(start, head.find("\r\n", start) - start);
    }

private:
    static std::size_t contentLength(const std::string& head)
    {
        const std::string value = header(head, "Content-Length");
        return value.empty() ? 0 : static_cast<std::size_t>(std::stoull(value));
    }

    // One complete answer from what has arrived, taken out of it.
    bool takeAnswer(Answer& answer, bool withBody)
    {
        const std::size_t headEnd = m_pending.find("\r\n\r\n");
        if (headEnd == std::string::npos) return false;
        const std::string head = m_pending.substr(0, headEnd + 4);
        if (head.size() < 12 || !head.starts_with("HTTP/1.")) {
            answer = {};
            return true;
        }
        const std::size_t length = withBody ? contentLength(head) : 0;
        if (m_pending.size() < head.size() + length) return false;
        answer.head = head;
        answer.body = m_pending.substr(head.size(), length);
        answer.status = std::stoi(head.substr(9, 3));
        m_pending.erase(0, head.size() + length);
        return true;
    }

    bool fill(int timeoutMs)
    {
        if (m_socket < 0) return false;
        pollfd ready{m_socket, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) return timeoutMs == 0;
        char buffer[65536];
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        m_pending.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int m_socket = -1;
    int m_timeoutMs;
    std::string m_pending;
};

// Lets the process hold as many sockets as it may (a thousand slow clients
// and their server ends); false when it cannot have `needed`.
inline bool allowFileDescriptors(rlim_t needed)
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return false;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    return files.rlim_cur >= needed;
}

}  // namespace corvane::testing
