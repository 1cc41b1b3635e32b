#pragma once
// Small real HTTP servers on 127.0.0.1 for answers the content service never
// gives: broken version files, errors, redirect loops, huge or missing answers.

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <httplib.h>
#include <memory>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::testing {

// An httplib server on an ephemeral port; handlers are added before start().
class TestServer {
public:
    TestServer() { m_server.set_keep_alive_timeout(1); }
    ~TestServer()
    {
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }

    httplib::Server& server() { return m_server; }

    // Answers every GET with `body` and `status`, counting the requests.
    TestServer& answerAll(std::string body, int status = 200, std::string contentType = "text/plain")
    {
        m_server.Get(".*", [this, body, status, contentType](const httplib::Request&, httplib::Response& response) {
            ++m_requests;
            response.status = status;
            response.set_content(body, contentType.c_str());
        });
        return *this;
    }

    void start()
    {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) throw std::runtime_error("cannot bind a test server");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }

    int port() const { return m_port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    int requests() const { return m_requests.load(); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_requests{0};
};

// A listening socket that never accepts: connections complete in the backlog
// and the request is never answered.
class SilentServer {
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 16) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot open a silent server");
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// A base URL where nothing listens (the port of a socket that was closed again).
inline std::string deadBaseUrl()
{
    int port = 0;
    {
        SilentServer closed;
        port = closed.port();
    }
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

// A raw connection for requests the HTTP clients would never send.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (m_socket < 0 || ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
        timeval timeout{5, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawConnection() { ::close(m_socket); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(const std::string& bytes) { (void)::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Everything until the peer closes or 5 s pass without data.
    std::string receiveAll()
    {
        std::string answer;
        char buffer[4096];
        for (ssize_t got; (got = ::recv(m_socket, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
        return answer;
    }
    // The status line of the answer (or what came before the peer closed).
    std::string statusLine()
    {
        std::string answer;
        char c;
        while (!answer.ends_with("\r\n") && ::recv(m_socket, &c, 1, 0) == 1) answer += c;
        return answer.substr(0, answer.find("\r\n"));
    }

private:
    int m_socket = -1;
};

}  // namespace corvane::testing
