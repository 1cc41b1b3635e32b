#pragma once
// The company registry in a PostgreSQL database (filled by `corvane registry
// import`), for a team that shares one registry of millions of names among
// several services. It answers as the in-memory registry of a file does.
//
// It never makes a query wait for the database to come back: a keeper thread
// holds the connections, opens them again after the database went away
// (retrying every second) and counts the names now and then. A query takes an
// open connection or answers at once that the registry cannot be reached; it is
// cut after `queryLimit` (also the session's statement_timeout, so the server
// stops its work too), and waits at most `connectionWait` for a connection
// that other queries hold (then the registry is busy).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "content/RegistryBackend.h"

namespace corvane {

struct PostgresRegistryOptions {
    // Queries that may run at once; the content service has four serving
    // threads, so one is always left for its other pages.
    std::size_t connections = 3;
    std::chrono::milliseconds queryLimit{2000};
    std::chrono::milliseconds connectionWait{200};
    std::chrono::milliseconds retry{1000};
    std::chrono::seconds recount{60};
};

class PostgresRegistry : public RegistryBackend {
public:
    // Starts connecting in the background and returns at once.
    explicit PostgresRegistry(std::string address, PostgresRegistryOptions options = {});
    ~PostgresRegistry() override;
    PostgresRegistry(const PostgresRegistry&) = delete;
    PostgresRegistry& operator=(const PostgresRegistry&) = delete;

    RegistryLookup lookup(std::string_view keyGbk, std::size_t limit) const override;
    std::optional<std::size_t> nameCount() const override;
    std::string whereText() const override;
    std::string summaryText() const override;

    // Waits until the first attempt to connect (and to count the names) has ended, or `limit`.
    void waitForFirstAttempt(std::chrono::milliseconds limit) const;
    bool isReachable() const override;

private:
    // The connections and what is known of the database, shared with the
    // keeper thread; the registry's end stops the keeper (ending a connection
    // attempt or a count under way) and joins it.
    struct Pool;
    std::shared_ptr<Pool> m_pool;
    std::thread m_keeper;
};

}  // namespace corvane
