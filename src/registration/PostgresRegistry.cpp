#include "registration/PostgresRegistry.h"

#include "platform/GbkConversion.h"

namespace corvane {
namespace {

// The names holding every character of the key (the index's lists), then the
// key itself (strpos), in the order they were added: as a file's registry answers.
const std::string kLookupSql =
    "SELECT name FROM corvane_registry"
    " WHERE string_to_array(name, NULL) @> string_to_array($1, NULL) AND strpos(name, $1) > 0"
    " ORDER BY id LIMIT $2";

// Counting ten million names takes longer than a query may: the count runs without the limit.
constexpr std::chrono::seconds kCountLimit{120};

}  // namespace

PostgresRegistry::PostgresRegistry(std::string address, PostgresRegistryOptions options)
    : m_address(std::move(address)), m_options(options)
{
    m_keeper = std::thread([this] { keep(); });
}

PostgresRegistry::~PostgresRegistry()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_keeper.joinable()) m_keeper.join();
}

void PostgresRegistry::keep()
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

bool PostgresRegistry::refill(std::unique_lock<std::mutex>& lock)
{
    while (!m_stopping && m_open < m_options.connections) {
        ++m_open;  // held for the attempt, so no query counts on it meanwhile
        lock.unlock();
        std::string error;
        postgres::Connection connection =
            postgres::connect(m_address, std::chrono::seconds(2), m_options.queryLimit, error);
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

void PostgresRegistry::recount(std::unique_lock<std::mutex>& lock)
{
    if (m_idle.empty()) return;
    postgres::Connection connection = std::move(m_idle.back());
    m_idle.pop_back();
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

postgres::Connection PostgresRegistry::take(RegistryOutcome& why) const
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

void PostgresRegistry::giveBack(postgres::Connection connection) const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }
    m_changed.notify_all();
}

void PostgresRegistry::dropAll(const std::string& reason) const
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

RegistryLookup PostgresRegistry::lookup(std::string_view keyGbk, std::size_t limit) const
{
    RegistryLookup found;
    postgres::Connection connection = take(found.outcome);
    if (!connection) return found;
    postgres::Answer answer =
        postgres::execute(connection.get(), kLookupSql, {gbkToUtf8(keyGbk), std::to_string(limit + 1)},
                          std::chrono::steady_clock::now() + m_options.queryLimit);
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

std::optional<std::size_t> PostgresRegistry::nameCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

std::string PostgresRegistry::whereText() const { return "PostgreSQL数据库 " + utf8ToGbk(postgres::shownAddress(m_address)); }

std::string PostgresRegistry::summaryText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string where = "PostgreSQL数据库 " + utf8ToGbk(postgres::shownAddress(m_address));
    if (!m_reachable) return "暂时无法连接公司名录" + where + "（" + utf8ToGbk(m_lastError) + "），每秒重试一次";
    if (!m_count) return "公司名录：" + where + "，无法数出其中的名称（没有公司名录表？请先用 corvane registry import 导入）";
    return "公司名录：" + where + "，共" + std::to_string(*m_count) + "家";
}

void PostgresRegistry::waitForFirstAttempt(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, limit, [this] { return m_attempted; });
}

bool PostgresRegistry::isReachable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reachable;
}

}  // namespace corvane
