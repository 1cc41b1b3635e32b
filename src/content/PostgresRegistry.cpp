#include "content/PostgresRegistry.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/GbkConversion.h"
#include "content/PostgresSession.h"

namespace corvane {
namespace {

// A gram's blocks from the one after `first_id` $2 on, in order.
const std::string kBlocksSql =
    "SELECT first_id, names FROM corvane_registry_postings WHERE gram = $1 AND first_id > $2::bigint"
    " ORDER BY first_id LIMIT $3::integer";

// The rarest pair of a longer key, told by the names in its first 16 blocks
// (exact for a pair of fewer blocks; a pair with more is common anyway), and how
// many names that is: 0 means no name holds the key.
const std::string kRarestPairSql =
    "SELECT pair, seen FROM (SELECT pair, i, (SELECT coalesce(sum(cardinality(names)), 0) FROM"
    "  (SELECT names FROM corvane_registry_postings p WHERE p.gram = pairs.pair ORDER BY first_id LIMIT 16) b) AS seen"
    " FROM (SELECT substr($1, i, 2) AS pair, i FROM generate_series(1, char_length($1) - 1) i) pairs) counted"
    " ORDER BY seen, i LIMIT 1";

// Whether the postings hold every name and are indexed: a registry without
// them (filled by an earlier version, or an import that stopped) is not searched.
const std::string kPostingsReadySql =
    "SELECT coalesce((SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass('corvane_registry_postings_order')), false)"
    " AND coalesce((SELECT upto FROM corvane_registry_postings_done) >= (SELECT coalesce(max(id), 0) FROM corvane_registry), false)";
// The names the import counted as it added them (null before it did).
const std::string kKeptCountSql = "SELECT names FROM corvane_registry_postings_done";
const std::string kPostingsTablesSql =
    "SELECT to_regclass('corvane_registry_postings_done') IS NOT NULL";

std::size_t characterCount(const std::string& utf8)
{
    std::size_t count = 0;
    for (unsigned char byte : utf8) count += (byte & 0xC0) != 0x80;
    return count;
}

// Runs one of the query's statements by name, parsed and planned once per
// connection: prepared the first time a connection is asked for it (the server
// answers 26000 while it does not know the name).
postgres::Answer runPrepared(pg_conn* connection, const char* name, const std::string& sql,
                             const std::vector<std::string>& parameters, std::chrono::steady_clock::time_point deadline)
{
    postgres::Answer answer = postgres::executePrepared(connection, name, parameters, deadline);
    if (answer.outcome != postgres::Outcome::Failed || answer.sqlState != "26000") return answer;
    postgres::Answer prepared = postgres::prepare(connection, name, sql, deadline);
    if (prepared.outcome != postgres::Outcome::Done) return prepared;
    return postgres::executePrepared(connection, name, parameters, deadline);
}

// The first `wanted` names holding `key` (UTF-8), in the order they were added.
// The answer of the statement that failed, or Done.
postgres::Answer findNames(pg_conn* connection, const std::string& key, std::size_t wanted,
                           std::chrono::steady_clock::time_point deadline, std::vector<std::string>& found)
{
    postgres::Answer done;
    if (key.empty() || wanted == 0) return done;
    // A key of one or two characters is a gram itself: every name in its blocks holds it.
    const bool whole = characterCount(key) <= 2;
    std::string gram = key;
    if (!whole) {
        postgres::Answer rarest = runPrepared(connection, "corvane_rarest_pair", kRarestPairSql, {key}, deadline);
        if (rarest.outcome != postgres::Outcome::Done || postgres::rowCount(rarest.result.get()) == 0 ||
            postgres::field(rarest.result.get(), 0, 1) == "0")
            return rarest;
        gram = postgres::field(rarest.result.get(), 0, 0);
    }
    // A few blocks first (a common key ends there); then as many as the blocks
    // read so far say are needed, and a few more: a rarer key's names lie in
    // small blocks, one per batch of the import that held any.
    std::string after = "0";
    int page = 4;
    std::size_t blocksRead = 0, namesRead = 0;
    std::vector<std::string> names;
    while (found.size() < wanted) {
        postgres::Answer blocks = runPrepared(connection, "corvane_blocks", kBlocksSql, {gram, after, std::to_string(page)}, deadline);
        if (blocks.outcome != postgres::Outcome::Done) return blocks;
        const int rows = postgres::rowCount(blocks.result.get());
        for (int row = 0; row < rows && found.size() < wanted; ++row) {
            names.clear();
            if (!postgres::appendArrayElements(postgres::fieldView(blocks.result.get(), row, 1), names)) {
                blocks.outcome = postgres::Outcome::Failed;
                blocks.error = "unreadable block of names for " + gram;
                return blocks;
            }
            ++blocksRead;
            namesRead += names.size();
            for (std::string& name : names) {
                if (found.size() == wanted) break;
                // UTF-8: a byte match is a match on character boundaries.
                if (whole || name.find(key) != std::string::npos) found.push_back(std::move(name));
            }
        }
        if (rows < page) break;
        after = postgres::field(blocks.result.get(), rows - 1, 0);
        // A longer key keeps only some of the names read: twice the estimate.
        const std::size_t perBlock = std::max<std::size_t>(namesRead / std::max<std::size_t>(blocksRead, 1), 1);
        const std::size_t needed = (wanted - found.size() + perBlock - 1) / perBlock * (whole ? 1 : 2) + 4;
        page = static_cast<int>(std::min<std::size_t>(needed, 1024));
    }
    return done;
}

const std::string kPostingsMissing =
    "公司名录数据库还没有查重名用的字词（由较早的版本导入，或导入没有完成），请再运行一次 corvane registry import 名录文件 --to 此数据库";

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
    std::optional<bool> m_postingsReady;  // known with the count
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
    std::optional<bool> ready;
    bool failed = false, broken = false;
    // The first field of a statement's one row ("" when there is none); nothing once a statement failed.
    const auto ask = [&](const std::string& sql) -> std::optional<std::string> {
        if (failed) return std::nullopt;
        postgres::Answer answer = postgres::execute(connection.get(), sql, {}, deadline);
        if (answer.outcome == postgres::Outcome::Done)
            return postgres::rowCount(answer.result.get()) == 1 ? postgres::field(answer.result.get(), 0, 0) : std::string();
        failed = true;
        broken = answer.outcome != postgres::Outcome::Failed;
        return std::nullopt;
    };
    ask("BEGIN");
    ask("SET LOCAL statement_timeout = 0");
    const std::optional<std::string> tables = ask(kPostingsTablesSql);
    std::optional<std::string> names;
    if (tables == "t") {
        if (const auto postings = ask(kPostingsReadySql)) ready = *postings == "t";
        names = ask(kKeptCountSql);
    } else if (tables) {
        ready = false;
    }
    // Counting ten million names takes a second: only a database the import did not count is counted here.
    if (!failed && (!names || names->empty())) names = ask("SELECT count(*) FROM corvane_registry");
    ask("COMMIT");
    if (failed) {
        if (!broken) postgres::execute(connection.get(), "ROLLBACK", {}, deadline);
        ready.reset();
    } else {
        count = std::stoull(*names);
    }
    lock.lock();
    m_counting = nullptr;
    if (count) {
        m_count = count;
        m_postingsReady = ready;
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_postingsReady == false) {
            found.outcome = RegistryOutcome::Failed;
            found.failure = kPostingsMissing;
            return found;
        }
    }
    postgres::Connection connection = take(found.outcome);
    if (!connection) return found;
    const auto deadline = std::chrono::steady_clock::now() + m_options.queryLimit;
    std::vector<std::string> names;
    postgres::Answer answer = findNames(connection.get(), gbkToUtf8(keyGbk), limit + 1, deadline, names);
    switch (answer.outcome) {
    case postgres::Outcome::Done: {
        found.more = names.size() > limit;
        if (found.more) names.pop_back();
        for (const std::string& name : names) found.names.push_back(utf8ToGbk(name));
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
    if (m_pool->m_postingsReady == false) return "公司名录：" + where + "，共" + std::to_string(*m_pool->m_count) + "家；" + kPostingsMissing;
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
