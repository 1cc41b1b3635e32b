#include "content/PostgresRegistry.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/GbkConversion.h"
#include "content/PostgresSession.h"

namespace corvane {
namespace {

// A key that many names hold (an industry word, a common pair) is answered
// from the first names alone: when the first kFirstNames names already hold
// more than a page of it, those are the first matches of all. Through the index
// the database would fetch every one of its tens of thousands of names only to
// sort them.
const std::string kFirstNamesSql =
    "SELECT name FROM (SELECT id, name FROM corvane_registry ORDER BY id LIMIT 30000) first"
    " WHERE strpos(name, $1) > 0 ORDER BY id LIMIT $2";

// The names holding every character of the key (the index's lists), then the
// key itself (strpos), in the order they were added: as a file's registry answers.
const std::string kLookupSql =
    "SELECT name FROM corvane_registry"
    " WHERE string_to_array(name, NULL) @> string_to_array($1, NULL) AND strpos(name, $1) > 0"
    " ORDER BY id LIMIT $2";

// Counting ten million names takes longer than a query may: the count runs without the limit.
constexpr std::chrono::seconds kCountLimit{120};


}  // namespace

struct PostgresRegistry::Pool {
    Pool(std::string address, PostgresRegistryOptions options) : m_address(std::move(address)), m_options(options) {}

    void keep();
    bool refill(std::unique_lock<std::mutex>& lock);
    void recount(std::unique_lock<std::mutex>& lock);
    // A connection for one query, or why there is none.
    postgres::Connection take(RegistryOutcome& why);
    void giveBack(postgres::Connection connection);
    void dropAll(const std::string& reason);
    RegistryLookup lookup(std::string_view keyGbk, std::size_t limit);

    const std::string m_address;
    const PostgresRegistryOptions m_options;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<postgres::Connection> m_idle;
    std::size_t m_open = 0;  // connections idle or in use
    bool m_reachable = false;
    std::string m_lastError;  // UTF-8, libpq's reason of the last failed attempt
    bool m_attempted = false;
    bool m_stopping = false;
    std::atomic<bool> m_stop{false};  // m_stopping, for a connection attempt outside the lock
    pg_conn* m_counting = nullptr;    // the connection of a count under way, cancelled at the end
    std::optional<std::size_t> m_count;
    std::chrono::steady_clock::time_point m_countedAt;
};

PostgresRegistry::PostgresRegistry(std::string address, PostgresRegistryOptions options)
    : m_pool(std::make_shared<Pool>(std::move(address), options))
{
    m_keeper = std::thread([pool = m_pool] { pool->keep(); });
}

PostgresRegistry::~PostgresRegistry()
{
    {
        std::lock_guard<std::mutex> lock(m_pool->m_mutex);
        m_pool->m_stopping = true;
        m_pool->m_stop = true;  // ends a connection attempt under way
        if (m_pool->m_counting) postgres::cancelRunningStatement(m_pool->m_counting);
        m_pool->m_changed.notify_all();
    }
    m_keeper.join();
}

void PostgresRegistry::Pool::keep()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        const bool full = refill(lock);
        if (m_stopping) break;
        if (m_reachable && (!m_count || std::chrono::steady_clock::now() - m_countedAt >= m_options.recount)) recount(lock);
        m_attempted = true;
        m_changed.notify_all();
        // Woken early when a query let a broken connection go.
        m_changed.wait_for(lock, full ? std::chrono::duration_cast<std::chrono::milliseconds>(m_options.recount) : m_options.retry,
                           [this, full] { return m_stopping || (full && m_open < m_options.connections); });
    }
    m_idle.clear();
}

bool PostgresRegistry::Pool::refill(std::unique_lock<std::mutex>& lock)
{
    while (!m_stopping && m_open < m_options.connections) {
        ++m_open;  // held for the attempt, so no query counts on it meanwhile
        lock.unlock();
        std::string error;
        postgres::Connection connection =
            postgres::connect(m_address, std::chrono::seconds(2), m_options.queryLimit, error, &m_stop);
        lock.lock();
        if (!connection) {
            --m_open;
            m_reachable = false;
            m_lastError = error;
            return false;
        }
        m_reachable = true;
        m_lastError.clear();
        m_idle.push_back(std::move(connection));
        m_changed.notify_all();
    }
    return true;
}

void PostgresRegistry::Pool::recount(std::unique_lock<std::mutex>& lock)
{
    if (m_idle.empty()) return;
    postgres::Connection connection = std::move(m_idle.back());
    m_idle.pop_back();
    if (m_stopping) return;
    m_counting = connection.get();
    lock.unlock();
    const auto deadline = std::chrono::steady_clock::now() + kCountLimit;
    std::optional<std::size_t> count;
    bool broken = false;
    for (const char* step : {"BEGIN", "SET LOCAL statement_timeout = 0", "SELECT count(*) FROM corvane_registry", "COMMIT"}) {
        postgres::Answer answer = postgres::execute(connection.get(), step, {}, deadline);
        if (answer.outcome == postgres::Outcome::Done) {
            if (postgres::rowCount(answer.result.get()) == 1)
                count = std::stoull(postgres::field(answer.result.get(), 0, 0));
            continue;
        }
        broken = answer.outcome != postgres::Outcome::Failed;
        if (!broken) postgres::execute(connection.get(), "ROLLBACK", {}, deadline);
        count.reset();
        break;
    }
    lock.lock();
    m_counting = nullptr;
    if (count) {
        m_count = count;
        m_countedAt = std::chrono::steady_clock::now();
    }
    if (broken) {
        --m_open;
    } else {
        m_idle.push_back(std::move(connection));
        m_changed.notify_all();
    }
}

postgres::Connection PostgresRegistry::Pool::take(RegistryOutcome& why)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto until = std::chrono::steady_clock::now() + m_options.connectionWait;
    while (true) {
        m_changed.wait_until(lock, until, [this] { return !m_idle.empty() || !m_reachable || m_stopping; });
        if (m_idle.empty()) {
            why = m_reachable && !m_stopping ? RegistryOutcome::Busy : RegistryOutcome::Unreachable;
            return nullptr;
        }
        postgres::Connection connection = std::move(m_idle.back());
        m_idle.pop_back();
        if (postgres::stillOpen(connection.get())) return connection;
        // The server went away since: let the keeper open another.
        --m_open;
        m_changed.notify_all();
    }
}

void PostgresRegistry::Pool::giveBack(postgres::Connection connection)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }
    m_changed.notify_all();
}

void PostgresRegistry::Pool::dropAll(const std::string& reason)
{
    std::vector<postgres::Connection> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_idle);
        m_open -= dropped.size() + 1;  // and the connection of the query that broke
        m_reachable = false;
        m_lastError = reason;
    }
    m_changed.notify_all();
}

RegistryLookup PostgresRegistry::Pool::lookup(std::string_view keyGbk, std::size_t limit)
{
    RegistryLookup found;
    postgres::Connection connection = take(found.outcome);
    if (!connection) return found;
    const std::vector<std::string> parameters = {gbkToUtf8(keyGbk), std::to_string(limit + 1)};
    const auto deadline = std::chrono::steady_clock::now() + m_options.queryLimit;
    postgres::Answer answer = postgres::execute(connection.get(), kFirstNamesSql, parameters, deadline);
    if (answer.outcome == postgres::Outcome::Done && postgres::rowCount(answer.result.get()) <= static_cast<int>(limit))
        answer = postgres::execute(connection.get(), kLookupSql, parameters, deadline);
    switch (answer.outcome) {
    case postgres::Outcome::Done: {
        const int rows = postgres::rowCount(answer.result.get());
        for (int row = 0; row < rows && found.names.size() < limit; ++row)
            found.names.push_back(utf8ToGbk(postgres::field(answer.result.get(), row, 0)));
        found.more = static_cast<std::size_t>(rows) > limit;
        giveBack(std::move(connection));
        return found;
    }
    case postgres::Outcome::Failed:
        found.outcome = RegistryOutcome::Failed;
        found.failure = utf8ToGbk(answer.error);
        giveBack(std::move(connection));
        return found;
    case postgres::Outcome::TimedOut:
        found.outcome = RegistryOutcome::TimedOut;
        break;
    case postgres::Outcome::Lost:
        found.outcome = RegistryOutcome::Unreachable;
        connection.reset();
        dropAll(answer.error);
        return found;
    }
    // A statement may still run on it: closed, and the keeper opens another.
    connection.reset();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_open;
    }
    m_changed.notify_all();
    return found;
}

RegistryLookup PostgresRegistry::lookup(std::string_view keyGbk, std::size_t limit) const
{
    return m_pool->lookup(keyGbk, limit);
}

std::optional<std::size_t> PostgresRegistry::nameCount() const
{
    std::lock_guard<std::mutex> lock(m_pool->m_mutex);
    return m_pool->m_count;
}

std::string PostgresRegistry::whereText() const
{
    return "PostgreSQL数据库 " + utf8ToGbk(postgres::shownAddress(m_pool->m_address));
}

std::string PostgresRegistry::summaryText() const
{
    const std::string where = whereText();
    std::lock_guard<std::mutex> lock(m_pool->m_mutex);
    if (!m_pool->m_reachable)
        return "暂时无法连接公司名录" + where + "（" + utf8ToGbk(m_pool->m_lastError) + "），每秒重试一次";
    if (!m_pool->m_count) return "公司名录：" + where + "，无法数出其中的名称（没有公司名录表？请先用 corvane registry import 导入）";
    return "公司名录：" + where + "，共" + std::to_string(*m_pool->m_count) + "家";
}

void PostgresRegistry::waitForFirstAttempt(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_pool->m_mutex);
    m_pool->m_changed.wait_for(lock, limit, [this] { return m_pool->m_attempted; });
}

bool PostgresRegistry::isReachable() const
{
    std::lock_guard<std::mutex> lock(m_pool->m_mutex);
    return m_pool->m_reachable;
}

}  // namespace corvane
