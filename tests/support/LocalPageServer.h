#pragma once
// A small real web server on 127.0.0.1 (ephemeral port) for the window tests:
// every GET gets a GBK page declared gb2312 whose title is the requested path.
// It keeps the requests it saw, with their decoded query values.

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::testing {

class LocalPageServer {
public:
    struct Request {
        std::string path;                          // as sent, "/" first
        std::map<std::string, std::string> query;  // percent-decoded bytes
    };

    LocalPageServer()
    {
        m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Request seen{request.path, {}};
            for (const auto& [key, value] : request.params) seen.query[key] = value;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(seen);
            }
            // "\xD2\xB3\xC3\xE6" is 页面 in GBK: the page is read as GBK.
            response.set_content("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                                 "<title>" + request.path + "</title></head><body>\xD2\xB3\xC3\xE6 " + request.path +
                                     " <a id=\"next\" href=\"/elsewhere.html\">next</a></body></html>",
                                 "text/html; charset=gb2312");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LocalPageServer()
    {
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }

    // "http://127.0.0.1:PORT/"
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

    std::vector<Request> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    bool saw(const std::string& path) const
    {
        for (const Request& request : requests())
            if (request.path == path) return true;
        return false;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
};

}  // namespace corvane::testing
