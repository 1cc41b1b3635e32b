#pragma once
// A real PostgreSQL server for the tests: a cluster made with initdb in a
// temporary folder, started with pg_ctl on 127.0.0.1 and a free port (as the
// user "postgres" when the tests run as root, which PostgreSQL refuses to be).
// One server per test program (PostgresServer::shared()); each test takes a
// database of its own. Without Debian's postgresql package the server is not
// available and the tests skip with a message.

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/PostgresSession.h"

namespace corvane::testing {

class PostgresServer {
public:
    static PostgresServer& shared()
    {
        static PostgresServer server;
        return server;
    }

    // False only when PostgreSQL is not installed.
    bool available() const { return !m_bin.empty(); }
    const std::string& whyUnavailable() const { return m_why; }
    // Why the installed server could not be set up ("" when it was).
    const std::string& setUpFailure() const { return m_failure; }

    // Starts the server when it is not running; false when it cannot be started.
    bool start()
    {
        if (m_running) return true;
        if (!available() || !m_failure.empty()) return false;
        m_running = run(m_bin + "/pg_ctl -D " + m_folder + "/data -l " + m_folder + "/log -w -t 30 -o \"-k " + m_folder +
                        " -h 127.0.0.1 -p " + std::to_string(m_port) + " -F -c max_connections=200\" start");
        return m_running;
    }
    // Stops it at once, as a crash or a pulled cable would (connections break mid-query).
    void stop()
    {
        if (!m_running) return;
        run(m_bin + "/pg_ctl -D " + m_folder + "/data -m immediate -w stop");
        m_running = false;
    }

    // A new, empty database; its address.
    std::string newDatabase()
    {
        const std::string name = "test" + std::to_string(++m_databases);
        std::string error;
        postgres::Connection admin =
            postgres::connect(address("postgres"), std::chrono::seconds(10), std::chrono::milliseconds(0), error);
        if (!admin) return {};
        postgres::execute(admin.get(), "DROP DATABASE IF EXISTS " + name);
        if (postgres::execute(admin.get(), "CREATE DATABASE " + name).outcome != postgres::Outcome::Done) return {};
        return address(name);
    }
    std::string address(const std::string& database) const
    {
        return "postgresql://corvane@127.0.0.1:" + std::to_string(m_port) + "/" + database;
    }
    int port() const { return m_port; }

    ~PostgresServer()
    {
        stop();
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

private:
    PostgresServer()
    {
        const std::filesystem::path versions = "/usr/lib/postgresql";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(versions, error)) {
            const std::string bin = entry.path().string() + "/bin";
            if (std::filesystem::exists(bin + "/initdb") && bin > m_bin) m_bin = bin;
        }
        if (m_bin.empty()) {
            m_why = "PostgreSQL is not installed (Debian package postgresql); scripts/install-deps.sh installs it";
            return;
        }
        char folder[] = "/tmp/corvane-pg-XXXXXX";
        if (!::mkdtemp(folder)) {
            m_failure = "cannot make a temporary folder";
            return;
        }
        m_folder = folder;
        if (::getuid() == 0) {
            const passwd* postgres = ::getpwnam("postgres");
            if (!postgres || ::chown(folder, postgres->pw_uid, postgres->pw_gid) != 0) {
                m_failure = "running as root without the user postgres to run the server";
                return;
            }
            m_asUser = "runuser -u postgres -- ";
        }
        m_port = freePort();
        if (!run(m_bin + "/initdb -D " + m_folder + "/data -E UTF8 --locale=C.UTF-8 -A trust -U corvane -N"))
            m_failure = "initdb failed (see " + m_folder + "/commands.log)";
        else if (!start())
            m_failure = "pg_ctl start failed (see " + m_folder + "/log)";
    }

    bool run(const std::string& command) const
    {
        return std::system((m_asUser + command + " >>" + m_folder + "/commands.log 2>&1").c_str()) == 0;
    }

    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }

    std::string m_bin;
    std::string m_why;
    std::string m_failure;
    std::string m_folder;
    std::string m_asUser;
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
};

}  // namespace corvane::testing

// Skips the test, saying why, when PostgreSQL is not installed; fails it when
// the installed server cannot be set up or started.
#define CORVANE_NEED_POSTGRES(server)                                                              \
    do {                                                                                           \
        if (!(server).available()) GTEST_SKIP() << (server).whyUnavailable();                      \
        ASSERT_TRUE((server).start()) << "no PostgreSQL server for the test: " << (server).setUpFailure(); \
    } while (0)
