/*
 * Wraps libpq for the registry: the schema statements, connecting with a deadline and a stop flag,
 * and running statements under a deadline. Each run sends the statement, then `awaitAnswer` waits
 * on the socket and feeds libpq, and `collect` reads every result. The outcome is sorted into
 * Done, Failed, TimedOut or Lost, and the callers decide from it whether a connection can be used
 * again. The field and array readers then take the text form of the rows apart. No state is shared
 * between calls; each works only on the connection it is given.
 */
#include "content/PostgresSession.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>

namespace corvane::postgres {

// The same name that the registry's readiness statement looks up in pg_index, where the index must
// be valid before any search runs.
const char* const kPostingsIndex = "corvane_registry_postings_order";
const char* const kFormerIndex = "corvane_registry_characters";
// The names keep the order they were added in (id), once each (the unique
// name); "C" compares bytes, as a file's registry does.
const char* const kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS corvane_registry ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " name text COLLATE \"C\" NOT NULL UNIQUE)";
// Run in this order. The last statement adds the single progress row (upto 0, names null) only
// when the table is empty, so running them again keeps the import's progress. A null `names` makes
// the registry count the names itself.
const char* const kCreatePostingsSql[3] = {
    "CREATE TABLE IF NOT EXISTS corvane_registry_postings (gram text COLLATE \"C\" NOT NULL, first_id bigint NOT NULL,"
    " names text[] NOT NULL)",
    "CREATE TABLE IF NOT EXISTS corvane_registry_postings_done (upto bigint NOT NULL, names bigint)",
    "INSERT INTO corvane_registry_postings_done SELECT 0, NULL WHERE NOT EXISTS (SELECT 1 FROM corvane_registry_postings_done)"};
// `(gram, first_id)` is the order the blocks statement walks: one gram, blocks after a given
// first_id, ascending.
const char* const kCreatePostingsIndexSql =
    "CREATE UNIQUE INDEX IF NOT EXISTS corvane_registry_postings_order ON corvane_registry_postings (gram, first_id)";
// 64 names (about 2 KB) a block: a common pair's first page of names is a few
// rows, each compressed in place rather than moved out of line.
const char* const kFillPostingsSql =
    "INSERT INTO corvane_registry_postings (gram, first_id, names)"
    " SELECT gram, min(id), array_agg(name ORDER BY id) FROM ("
    "  SELECT g.gram, r.id, r.name, (row_number() OVER (PARTITION BY g.gram ORDER BY r.id) - 1) / 64 AS block"
    "  FROM corvane_registry r,"
    "  LATERAL (SELECT DISTINCT substr(r.name, i, w) FROM generate_series(1, char_length(r.name)) i, generate_series(1, 2) w"
    "   WHERE i + w <= char_length(r.name) + 1) g(gram)"
    "  WHERE r.id > $1::bigint AND r.id <= $2::bigint) p"
    " GROUP BY gram, block";

// Deleters for Connection and Result, so a connection is finished and a result cleared when its
// owner lets it go.
void ConnectionCloser::operator()(pg_conn* connection) const { PQfinish(connection); }
void ResultClearer::operator()(pg_result* result) const { PQclear(result); }

// The timeout is never below 2 s (a timeout of 1 s is sent as "2"). That same value bounds the
// polling loop below, and a connection that fails at any step is finished as it is returned.
Connection connect(const std::string& address, std::chrono::seconds timeout, std::chrono::milliseconds statementLimit,
                   std::string& error, const std::atomic<bool>* stop)
{
    // The address comes first and is expanded; the keys after it override its own.
    const std::string seconds = std::to_string(std::max<long long>(timeout.count(), 2));
    const char* keys[] = {"dbname", "connect_timeout", "client_encoding", "application_name", nullptr};
    const char* values[] = {address.c_str(), seconds.c_str(), "UTF8", "corvane", nullptr};
    // The 1 makes libpq expand the dbname value as a full connection string or URI; null is only
    // returned when no memory could be had.
    Connection connection(PQconnectStartParams(keys, values, 1));
    if (!connection) {
        error = "out of memory";
        return nullptr;
    }
    // The attempt is driven here rather than by PQconnectdbParams so that `stop`
    // ends a wait on a server that never answers within a poll slice.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoll(seconds));
    // libpq's non-blocking start is driven as if the first poll had asked to write.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(connection.get()) != CONNECTION_BAD && state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        if ((stop && stop->load()) || std::chrono::steady_clock::now() >= deadline) {
            error = stop && stop->load() ? "connection attempt stopped" : "timeout expired";
            return nullptr;
        }
        // Waits in 50 ms slices in the direction the last poll asked for, so `stop` and the
        // deadline are checked at least that often; a slice with nothing ready goes back to those
        // checks.
        pollfd socket{PQsocket(connection.get()), static_cast<short>(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // Without a socket the loop ends, and the status check below reports libpq's message.
        if (socket.fd < 0) break;
        if (::poll(&socket, 1, 50) == 0) continue;
        state = PQconnectPoll(connection.get());
    }
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        error = PQerrorMessage(connection.get());
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return nullptr;
    }
    // The server's notices ("already exists, skipping") are no news to the user.
    PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
    // A limit of 0 leaves the server's default. The `false` keeps the setting for the whole
    // session, so every later statement is cut at the limit unless a transaction overrides it with
    // SET LOCAL, as the registry's count does.
    if (statementLimit.count() > 0) {
        const Answer set = execute(connection.get(), "SELECT set_config('statement_timeout', $1, false)",
                                   {std::to_string(statementLimit.count())},
                                   std::chrono::steady_clock::now() + std::max<std::chrono::seconds>(timeout, std::chrono::seconds(2)));
        // Any outcome but Done, including a timeout, means the connection is not handed out.
        if (set.outcome != Outcome::Done) {
            error = set.error.empty() ? "cannot set statement_timeout" : set.error;
            return nullptr;
        }
    }
    return connection;
}

// The cancel request travels over its own connection, so it can be sent while another thread waits
// on this one; the server's reason for refusing is dropped.
void cancelRunningStatement(pg_conn* connection)
{
    PGcancel* cancel = PQgetCancel(connection);
    if (!cancel) return;
    char reason[256];
    PQcancel(cancel, reason, sizeof reason);
    PQfreeCancel(cancel);
}

namespace {

// Lost carries libpq's message for the connection, which is empty when nothing was recorded.
Answer lost(pg_conn* connection)
{
    Answer answer;
    answer.outcome = Outcome::Lost;
    answer.error = PQerrorMessage(connection);
    return answer;
}

// Waits until the socket is readable or the deadline passes; false on the deadline.
bool waitReadable(pg_conn* connection, std::chrono::steady_clock::time_point deadline)
{
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd socket{PQsocket(connection), POLLIN, 0};
        // One millisecond past what is left, so poll does not wake just before the deadline and
        // spin; waits are capped at 60 s and the loop works out the rest again. EINTR simply waits
        // again.
        const int ready = ::poll(&socket, 1, static_cast<int>(std::min<long long>(left.count() + 1, 60'000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;  // PQconsumeInput tells what broke
    }
}

// A prefix test on the class: 08006 is Lost, and so is 57P01.
bool isConnectionClass(const std::string& sqlState)
{
    // 08: connection exceptions; 57P01-57P03: the server shuts down or cannot accept connections now.
    return sqlState.rfind("08", 0) == 0 || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03";
}

// 57014 is the server's cancelled statement, as statement_timeout reports it, so it becomes
// TimedOut. A connection-class state overrides that with Lost.
Answer collect(pg_conn* connection)
{
    Answer answer;
    // Every result is read, so the connection is ready for the next statement; the first error counts.
    while (PGresult* next = PQgetResult(connection)) {
        Result result(next);
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR) {
            // An error is recorded only while no result and no earlier error has been kept; later
            // errors are only drained.
            if (answer.outcome == Outcome::Done && !answer.result) {
                const char* state = PQresultErrorField(next, PG_DIAG_SQLSTATE);
                answer.sqlState = state ? state : "";
                const char* message = PQresultErrorField(next, PG_DIAG_MESSAGE_PRIMARY);
                answer.error = message ? message : PQresultErrorMessage(next);
                answer.outcome = answer.sqlState == "57014" ? Outcome::TimedOut : Outcome::Failed;
                if (isConnectionClass(answer.sqlState)) answer.outcome = Outcome::Lost;
            }
            continue;
        }
        // With several successful results, the last one is kept.
        if (answer.outcome == Outcome::Done) answer.result = std::move(result);
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        Answer broken = lost(connection);
        if (!answer.error.empty()) broken.error = answer.error;
        return broken;
    }
    // Done with no result at all means the server never answered the statement; it is treated as a
    // lost connection.
    if (answer.outcome == Outcome::Done && !answer.result) return lost(connection);
    return answer;
}

// The pointers point into `parameters` and stay valid only while that vector is alive and
// unchanged.
std::vector<const char*> valuesOf(const std::vector<std::string>& parameters)
{
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
    return values;
}

// No parameter types are sent, so the server infers them, hence the `$2::bigint` casts in the
// statements. Values and results are text.
bool send(pg_conn* connection, const std::string& sql, const std::vector<std::string>& parameters)
{
    const std::vector<const char*> values = valuesOf(parameters);
    return PQsendQueryParams(connection, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                             nullptr, 0) == 1;
}

// Waits for the answer of the statement just sent, no later than `deadline`.
Answer awaitAnswer(pg_conn* connection, std::chrono::steady_clock::time_point deadline)
{
    // A timeout leaves the statement running on the connection, so the caller must not send
    // another on it; the registry closes such a connection.
    while (PQisBusy(connection)) {
        if (!waitReadable(connection, deadline)) {
            Answer answer;
            answer.outcome = Outcome::TimedOut;
            answer.error = "no answer before the deadline";
            return answer;
        }
        // Reading failed: the server or the socket is gone.
        if (!PQconsumeInput(connection)) return lost(connection);
    }
    return collect(connection);
}

}  // namespace

Answer execute(pg_conn* connection, const std::string& sql, const std::vector<std::string>& parameters,
               std::chrono::steady_clock::time_point deadline)
{
    if (!send(connection, sql, parameters)) return lost(connection);
    return awaitAnswer(connection, deadline);
}

// No parameter types are given, so the casts in `sql` fix them. The name lives as long as the
// connection, which is why a new connection answers 26000 until it is prepared there.
Answer prepare(pg_conn* connection, const std::string& name, const std::string& sql,
               std::chrono::steady_clock::time_point deadline)
{
    if (PQsendPrepare(connection, name.c_str(), sql.c_str(), 0, nullptr) != 1) return lost(connection);
    return awaitAnswer(connection, deadline);
}

Answer executePrepared(pg_conn* connection, const std::string& name, const std::vector<std::string>& parameters,
                       std::chrono::steady_clock::time_point deadline)
{
    const std::vector<const char*> values = valuesOf(parameters);
    if (PQsendQueryPrepared(connection, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr,
                            0) != 1)
        return lost(connection);
    return awaitAnswer(connection, deadline);
}

// No deadline: `collect` blocks in PQgetResult until the server answers.
Answer execute(pg_conn* connection, const std::string& sql, const std::vector<std::string>& parameters)
{
    if (!send(connection, sql, parameters)) return lost(connection);
    return collect(connection);
}

// True only when the status is OK both before and after reading whatever input is pending, and
// libpq is not waiting on a result.
bool stillOpen(pg_conn* connection)
{
    if (PQstatus(connection) != CONNECTION_OK) return false;
    if (!PQconsumeInput(connection)) return false;
    // A notice of the server's shutdown arrives as an error result out of turn.
    return PQstatus(connection) == CONNECTION_OK && !PQisBusy(connection);
}

std::string shownAddress(const std::string& address)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        return "PostgreSQL";
    }
    std::string host, port, database;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val) continue;
        const std::string keyword = option->keyword;
        // An explicit host wins over hostaddr; hostaddr is used only while no host has been seen.
        if (keyword == "host" || (keyword == "hostaddr" && host.empty())) host = option->val;
        else if (keyword == "port") port = option->val;
        else if (keyword == "dbname") database = option->val;
    }
    PQconninfoFree(options);
    // Several hosts pair with as many ports (or share one); a host that is a
    // folder is the server's socket, named after the address as libpq takes it.
    const auto split = [](const std::string& list) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
            parts.push_back(list.substr(start, comma - start));
        parts.push_back(list.substr(start));
        return parts;
    };
    const std::vector<std::string> hosts = split(host), ports = split(port);
    std::string authority, sockets;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string& name = hosts[i];
        // A single port is shared by all hosts; otherwise ports pair with hosts by position, and a
        // host with no port shows none.
        const std::string& number = ports.size() == 1 ? ports[0] : i < ports.size() ? ports[i] : std::string();
        const bool socket = !name.empty() && name.front() == '/';
        if (socket) sockets += (sockets.empty() ? "" : ",") + name;
        authority += (i > 0 ? "," : "") + (name.empty() || socket ? std::string("localhost") : name);
        if (!number.empty()) authority += ":" + number;
    }
    return "postgresql://" + authority + "/" + database + (sockets.empty() ? "" : "?host=" + sockets);
}

// SQL NULL comes back as "", so null and an empty text look alike. The registry's count relies on
// this: a null kept count reads as empty and is counted afresh.
std::string field(const pg_result* result, int row, int column)
{
    if (PQgetisnull(result, row, column)) return {};
    return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
}

// The view points into `result` and is only valid while the result lives.
std::string_view fieldView(const pg_result* result, int row, int column)
{
    return std::string_view(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
}

int rowCount(const pg_result* result) { return PQntuples(result); }

// Appends to `elements` without clearing it, so a failure can leave some elements already added.
// `{}` adds nothing and succeeds, and `{a,"b c"}` adds `a` and `b c`. An unquoted NULL fails,
// while a quoted "NULL" is a name.
bool appendArrayElements(std::string_view array, std::vector<std::string>& elements)
{
    // {a,"b c","d\"e"}: an element is quoted when it is empty or holds a brace,
    // comma, quote, backslash or blank; inside quotes a backslash escapes the next byte.
    if (array.size() < 2 || array.front() != '{' || array.back() != '}') return false;
    std::size_t i = 1;
    const std::size_t end = array.size() - 1;
    if (i == end) return true;
    while (true) {
        std::string element;
        if (array[i] == '"') {
            for (++i; i < end && array[i] != '"'; ++i) {
                // A backslash is dropped and the byte after it kept, as in `"d\"e"`, which gives
                // `d"e`.
                if (array[i] == '\\' && i + 1 < end) ++i;
                element.push_back(array[i]);
            }
            // The closing quote never came before the final brace.
            if (i >= end) return false;
            ++i;  // the closing quote
        } else {
            const std::size_t start = i;
            while (i < end && array[i] != ',') ++i;
            element.assign(array.substr(start, i - start));
            if (element == "NULL") return false;  // names are never null
        }
        elements.push_back(std::move(element));
        if (i == end) return true;
        if (array[i] != ',') return false;
        ++i;
    }
}

}  // namespace corvane::postgres

namespace corvane::postgres {

// The statement must put the connection into COPY IN. The whole of `data` is sent in one piece and
// ended, and `collect` reads the server's verdict on it.
Answer copyIn(pg_conn* connection, const std::string& sql, const std::string& data)
{
    Result started(PQexec(connection, sql.c_str()));
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) {
        if (PQstatus(connection) != CONNECTION_OK) return lost(connection);
        Answer answer;
        answer.outcome = Outcome::Failed;
        answer.error = PQerrorMessage(connection);
        // Whatever else the server sent is read, so the connection is ready again.
        while (PGresult* rest = PQgetResult(connection)) PQclear(rest);
        return answer;
    }
    if (PQputCopyData(connection, data.data(), static_cast<int>(data.size())) != 1 || PQputCopyEnd(connection, nullptr) != 1)
        return lost(connection);
    return collect(connection);
}

// Commands that report no row count give an empty string, read as 0.
std::size_t rowsTouched(const pg_result* result)
{
    const char* touched = PQcmdTuples(const_cast<pg_result*>(result));
    return touched && *touched ? std::stoull(touched) : 0;
}

}  // namespace corvane::postgres
