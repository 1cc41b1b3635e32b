#pragma once
// The few things Corvane asks of libpq, in one place: a connection that gives
// up after its time-out, a statement with bound parameters (never a value
// spliced into SQL) cut at a deadline, and the names of the registry's table
// and index. Texts on the wire are UTF-8 (client_encoding); callers convert.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace corvane::postgres {

struct ConnectionCloser {
    void operator()(pg_conn* connection) const;
};
struct ResultClearer {
    void operator()(pg_result* result) const;
};
using Connection = std::unique_ptr<pg_conn, ConnectionCloser>;
using Result = std::unique_ptr<pg_result, ResultClearer>;

// The table of names and its postings. Every character and every pair of
// neighbouring characters of a name is a gram; the postings list, per gram, the
// names holding it, in blocks of at most 64 names in the order they were added,
// each block a row keyed by its first name's id under a B-tree on
// (gram, first_id). An import writes the blocks of each batch after those of
// the batches before it, so a gram's blocks in key order hold its names in
// order: a key of one or two characters is answered by reading its first few
// blocks, however many names hold it, and a longer key by reading the blocks
// of its rarest pair and keeping the names that hold the key — one range of one
// index, never a look at each name. The names in the postings cost disk (about
// 800 bytes a name in all) and buy a query that touches a handful of pages.
// `corvane_registry_postings_done` holds the last id whose postings are
// written, so an import that stopped goes on from there, and the number of
// names, counted once and then kept by each batch, so that a service learns it
// without counting ten million rows.
extern const char* const kPostingsIndex;   // "corvane_registry_postings_order"
extern const char* const kCreateTableSql;
extern const char* const kCreatePostingsSql[3];       // the postings and their mark, with the mark at 0
extern const char* const kCreatePostingsIndexSql;
// Writes the postings of the names with $1 < id <= $2.
extern const char* const kFillPostingsSql;
// The index of characters an earlier version kept (GIN), dropped once the postings are complete.
extern const char* const kFormerIndex;     // "corvane_registry_characters"

// Opens a connection to the database at `address` (a libpq URI), giving up
// after `timeout`; null with libpq's reason (UTF-8) in `error` when it fails.
// `statementLimit` (0: none) is set as the session's statement_timeout. The
// attempt also ends, within a poll slice, once `stop` (if given) is set.
Connection connect(const std::string& address, std::chrono::seconds timeout, std::chrono::milliseconds statementLimit,
                   std::string& error, const std::atomic<bool>* stop = nullptr);

// Asks the server to cancel the statement `connection` is running (from any
// thread); the statement then ends with an error.
void cancelRunningStatement(pg_conn* connection);

enum class Outcome {
    Done,      // `result` holds the answer (tuples or a command's status)
    Failed,    // the server refused the statement (an error in `error`, its code in `sqlState`)
    TimedOut,  // the deadline passed, or the server cancelled the statement at its statement_timeout
    Lost,      // the connection broke: it cannot be used again
};

struct Answer {
    Outcome outcome = Outcome::Done;
    Result result;
    std::string error;     // UTF-8, libpq's or the server's message
    std::string sqlState;  // five characters, when the server sent one
};

// Runs one statement with its parameters bound (text format), waiting for the
// answer no later than `deadline`. After TimedOut or Lost the connection must
// be closed: a statement may still be running on it.
Answer execute(pg_conn* connection, const std::string& sql, const std::vector<std::string>& parameters,
               std::chrono::steady_clock::time_point deadline);
// A statement parsed and planned once per connection under `name`, then run
// by that name with its parameters bound, as execute() runs one.
Answer prepare(pg_conn* connection, const std::string& name, const std::string& sql,
               std::chrono::steady_clock::time_point deadline);
Answer executePrepared(pg_conn* connection, const std::string& name, const std::vector<std::string>& parameters,
                       std::chrono::steady_clock::time_point deadline);
// The same without a deadline (imports and maintenance).
Answer execute(pg_conn* connection, const std::string& sql, const std::vector<std::string>& parameters = {});

// True when the connection still looks usable: reads what the server may have
// sent meanwhile (a shutdown notice, the end of the stream) without waiting.
bool stillOpen(pg_conn* connection);

// The address as people may read it: host, port and database, never a password.
std::string shownAddress(const std::string& address);

// Field of a row as text ("" when null).
std::string field(const pg_result* result, int row, int column);
// The same without a copy, valid while the result lives.
std::string_view fieldView(const pg_result* result, int row, int column);
// Appends the elements of a one-dimensional text array in PostgreSQL's text
// form; false when `array` is not one (or holds a null).
bool appendArrayElements(std::string_view array, std::vector<std::string>& elements);
int rowCount(const pg_result* result);

}  // namespace corvane::postgres

namespace corvane::postgres {

// COPY … FROM STDIN with `data` (COPY's text format) as the rows.
Answer copyIn(pg_conn* connection, const std::string& sql, const std::string& data);
// How many rows a command touched (INSERT 0 12 -> 12).
std::size_t rowsTouched(const pg_result* result);

}  // namespace corvane::postgres
