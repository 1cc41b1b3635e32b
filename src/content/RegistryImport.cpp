#include "content/RegistryImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "platform/GbkConversion.h"
#include "content/PostgresSession.h"
#include "content/RegistryLine.h"

namespace corvane {
namespace {

using registration::RegistryEncoding;
using registration::RegistryLineKind;

// A file opened for reading without ever blocking on a FIFO or device.
class RegistrySourceFile {
public:
    explicit RegistrySourceFile(const std::filesystem::path& file)
    {
        m_descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_descriptor < 0) {
            m_error = errno == ENOENT || errno == ENOTDIR ? "找不到公司名录文件"
                      : errno == EACCES || errno == EPERM ? "没有读公司名录文件的权限"
                                                          : "打不开公司名录文件";
            return;
        }
        struct stat status {};
        if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            m_error = S_ISDIR(status.st_mode) ? "公司名录不是文件，是一个文件夹" : "公司名录不是普通文件";
            return;
        }
        m_size = static_cast<std::uintmax_t>(status.st_size);
        if (m_size == 0) m_error = "公司名录文件是空的";
    }
    ~RegistrySourceFile()
    {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    RegistrySourceFile(const RegistrySourceFile&) = delete;
    RegistrySourceFile& operator=(const RegistrySourceFile&) = delete;

    const std::string& error() const { return m_error; }
    std::uintmax_t size() const { return m_size; }

    // Calls line(text, bytesReadSoFar) for every line from the start (after a
    // UTF-8 byte-order mark); a line ends at LF, CR or CR LF. False when reading failed.
    template <typename Line>
    bool forEachLine(Line&& line, bool& byteOrderMark)
    {
        if (::lseek(m_descriptor, 0, SEEK_SET) != 0) return false;
        std::vector<char> chunk(1 << 20);
        std::string pending;
        std::uintmax_t read = 0;
        bool first = true, afterCr = false;
        while (true) {
            const ssize_t got = ::read(m_descriptor, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) break;
            read += static_cast<std::uintmax_t>(got);
            std::size_t start = 0;
            const std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
            if (first) {
                first = false;
                pending.assign(bytes);
                byteOrderMark = pending.rfind("\xEF\xBB\xBF", 0) == 0;
                if (byteOrderMark) pending.erase(0, 3);
            } else {
                pending.append(bytes);
            }
            for (std::size_t i = 0; i < pending.size(); ++i) {
                const char byte = pending[i];
                if (byte != '\n' && byte != '\r') {
                    afterCr = false;
                    continue;
                }
                const bool joinsCr = byte == '\n' && afterCr && i == start;
                afterCr = byte == '\r';
                if (!joinsCr) line(std::string_view(pending).substr(start, i - start), read);
                start = i + 1;
            }
            pending.erase(0, start);
        }
        if (!pending.empty()) line(std::string_view(pending), read);
        return true;
    }

private:
    int m_descriptor = -1;
    std::string m_error;
    std::uintmax_t m_size = 0;
};

// A name as a field of COPY's text format.
void appendCopyField(std::string& data, const std::string& utf8)
{
    for (char c : utf8) {
        if (c == '\\') data += "\\\\";
        else if (c == '\t') data += "\\t";
        else data.push_back(c);
    }
}

std::string serverSaid(const postgres::Answer& answer) { return utf8ToGbk(answer.error); }

class Importer {
public:
    Importer(const std::string& address, const RegistryImportOptions& options, RegistryImportReport& report)
        : m_options(options), m_report(report)
    {
        std::string error;
        m_connection = postgres::connect(address, std::chrono::seconds(10), std::chrono::milliseconds(0), error);
        if (!m_connection) m_report.error = "无法连接数据库：" + utf8ToGbk(error);
    }

    bool connected() const { return m_connection != nullptr; }

    // The tables; the postings of names added by an earlier version or an
    // import that stopped are written first, so that every batch after them
    // writes just its own. Into empty postings the index is built at the end.
    bool prepare()
    {
        postgres::Answer encoding = run("SELECT current_setting('server_encoding')");
        if (!encoding.result) return false;
        const std::string name = postgres::field(encoding.result.get(), 0, 0);
        if (name != "UTF8") {
            m_report.error = "数据库的编码是" + name + "，公司名录要放在UTF8编码的数据库中（CREATE DATABASE … ENCODING 'UTF8'）";
            return false;
        }
        // Two imports into one database at once would interleave their names'
        // ids, and a gram's blocks would no longer follow the names' order.
        postgres::Answer alone = run("SELECT pg_try_advisory_lock(hashtext('corvane_registry_import'))");
        if (!alone.result) return false;
        if (postgres::field(alone.result.get(), 0, 0) != "t") {
            m_report.error = "另一个导入正在往这个数据库写公司名录，请等它结束后再运行";
            return false;
        }
        if (!run(postgres::kCreateTableSql).result) return false;
        for (const char* sql : postgres::kCreatePostingsSql)
            if (!run(sql).result) return false;
        // Counted once; each batch then adds what it added.
        if (!run("UPDATE corvane_registry_postings_done SET names = (SELECT count(*) FROM corvane_registry) WHERE names IS NULL").result)
            return false;
        postgres::Answer held = run("SELECT EXISTS (SELECT 1 FROM corvane_registry_postings)");
        if (!held.result) return false;
        if (postgres::field(held.result.get(), 0, 0) == "f" &&
            !run(std::string("DROP INDEX IF EXISTS ") + postgres::kPostingsIndex).result)
            return false;
        if (!catchUp()) return false;
        return run("CREATE TEMPORARY TABLE corvane_incoming (line bigint, name text)").result != nullptr;
    }

    void add(std::size_t line, const std::string& nameGbk)
    {
        m_batch += std::to_string(line);
        m_batch.push_back('\t');
        appendCopyField(m_batch, gbkToUtf8(nameGbk));
        m_batch.push_back('\n');
        ++m_batchLines;
    }
    std::size_t batchLines() const { return m_batchLines; }

    // Sends the batch, with its postings, as one transaction; false (with the reason) when it failed.
    bool send()
    {
        if (m_batchLines == 0) return true;
        if (!run("BEGIN").result || !run("TRUNCATE corvane_incoming").result) return false;
        postgres::Answer copied = postgres::copyIn(m_connection.get(), "COPY corvane_incoming (line, name) FROM STDIN", m_batch);
        if (copied.outcome != postgres::Outcome::Done) return failed(copied);
        postgres::Answer inserted = run("INSERT INTO corvane_registry (name) SELECT name FROM corvane_incoming ORDER BY line "
                                        "ON CONFLICT (name) DO NOTHING");
        if (!inserted.result) return false;
        const std::size_t added = postgres::rowsTouched(inserted.result.get());
        const auto range = postingsRange();
        if (!range || !writePostings(range->first, range->second) ||
            !run("UPDATE corvane_registry_postings_done SET names = names + $1::bigint", {std::to_string(added)}).result ||
            !run("COMMIT").result)
            return false;
        m_report.done.added += added;
        m_report.done.alreadyThere += m_batchLines - added;
        m_batch.clear();
        m_batchLines = 0;
        return true;
    }

    bool finish()
    {
        postgres::Answer index = run(std::string("SELECT to_regclass('") + postgres::kPostingsIndex + "') IS NOT NULL");
        if (!index.result) return false;
        if (postgres::field(index.result.get(), 0, 0) == "f") {
            m_report.done.buildingIndex = true;
            if (m_options.progress) m_options.progress(m_report.done);
            if (!run("SET maintenance_work_mem = '256MB'").result || !run(postgres::kCreatePostingsIndexSql).result) return false;
        }
        // VACUUM sets the rows' hint bits once, so that the first queries do not write pages.
        if (!run(std::string("DROP INDEX IF EXISTS ") + postgres::kFormerIndex).result ||
            !run("VACUUM ANALYZE corvane_registry_postings").result || !run("ANALYZE corvane_registry").result)
            return false;
        postgres::Answer count =
            run("UPDATE corvane_registry_postings_done SET names = (SELECT count(*) FROM corvane_registry) RETURNING names");
        if (!count.result) return false;
        m_report.total = std::stoull(postgres::field(count.result.get(), 0, 0));
        return true;
    }

private:
    // The ids whose postings are missing: after the mark, up to the last name.
    std::optional<std::pair<long long, long long>> postingsRange()
    {
        postgres::Answer range =
            run("SELECT upto, (SELECT coalesce(max(id), 0) FROM corvane_registry) FROM corvane_registry_postings_done");
        if (!range.result) return std::nullopt;
        return std::make_pair(std::stoll(postgres::field(range.result.get(), 0, 0)),
                              std::stoll(postgres::field(range.result.get(), 0, 1)));
    }

    bool writePostings(long long after, long long upTo)
    {
        if (upTo <= after) return true;
        const std::vector<std::string> bounds = {std::to_string(after), std::to_string(upTo)};
        return run(postgres::kFillPostingsSql, bounds).result &&
               run("UPDATE corvane_registry_postings_done SET upto = $1::bigint", {bounds[1]}).result;
    }

    // The postings of names that have none yet, a batch of ids per transaction.
    bool catchUp()
    {
        const auto range = postingsRange();
        if (!range) return false;
        const long long step = static_cast<long long>(std::max<std::size_t>(m_options.batchLines, 1));
        for (long long after = range->first; after < range->second; after += step) {
            m_report.done.postingsDone = static_cast<std::size_t>(after);
            m_report.done.postingsOf = static_cast<std::size_t>(range->second);
            if (m_options.progress) m_options.progress(m_report.done);
            if (!run("BEGIN").result || !writePostings(after, std::min(after + step, range->second)) || !run("COMMIT").result)
                return false;
        }
        m_report.done.postingsOf = 0;
        return true;
    }

    postgres::Answer run(const std::string& sql, const std::vector<std::string>& parameters = {})
    {
        postgres::Answer answer = postgres::execute(m_connection.get(), sql, parameters);
        if (answer.outcome != postgres::Outcome::Done) failed(answer);
        return answer;
    }
    bool failed(const postgres::Answer& answer)
    {
        if (m_report.error.empty()) m_report.error = "数据库出错：" + serverSaid(answer);
        if (answer.outcome != postgres::Outcome::Lost) postgres::execute(m_connection.get(), "ROLLBACK");
        return false;
    }

    const RegistryImportOptions& m_options;
    RegistryImportReport& m_report;
    postgres::Connection m_connection;
    std::string m_batch;
    std::size_t m_batchLines = 0;
};

}  // namespace

RegistryImportReport importRegistryFile(const std::filesystem::path& file, const std::string& address,
                                        const RegistryImportOptions& options)
{
    RegistryImportReport report;
    RegistrySourceFile source(file);
    if (!source.error().empty()) {
        report.error = source.error();
        return report;
    }
    report.done.fileBytes = source.size();

    // First pass: the encoding of the whole file, as the in-memory load decides it.
    registration::RegistryEncodingVote vote;
    bool byteOrderMark = false;
    if (!source.forEachLine([&](std::string_view line, std::uintmax_t) { vote.addLine(line); }, byteOrderMark)) {
        report.error = "读公司名录文件时出错";
        return report;
    }
    report.encoding = byteOrderMark ? RegistryEncoding::Utf8 : vote.decision();

    Importer importer(address, options, report);
    if (!importer.connected() || !importer.prepare()) return report;

    bool sending = true;
    std::string name;
    const std::size_t batch = options.batchLines > 0 ? options.batchLines : 1;
    const bool read = source.forEachLine(
        [&](std::string_view line, std::uintmax_t bytesRead) {
            if (!sending) return;
            const std::size_t number = ++report.done.lines;
            const RegistryLineKind kind = registration::readRegistryLine(line, report.encoding, name);
            if (kind == RegistryLineKind::Name) {
                importer.add(number, name);
            } else if (kind == RegistryLineKind::Blank) {
                ++report.blankLines;
            } else {
                ++report.badLines;
                if (options.badLine) options.badLine(number, registration::registryLineProblem(kind));
            }
            if (importer.batchLines() >= batch) {
                report.done.bytesRead = bytesRead;
                sending = importer.send();
                if (sending && options.progress) options.progress(report.done);
            }
        },
        byteOrderMark);
    if (!sending) return report;
    if (!read) {
        report.error = "读公司名录文件时出错";
        return report;
    }
    report.done.bytesRead = report.done.fileBytes;
    if (!importer.send()) return report;
    if (options.progress) options.progress(report.done);
    importer.finish();
    return report;
}

RegistryStats registryStats(const std::string& address)
{
    RegistryStats stats;
    stats.where = postgres::shownAddress(address);
    std::string error;
    postgres::Connection connection = postgres::connect(address, std::chrono::seconds(10), std::chrono::milliseconds(0), error);
    if (!connection) {
        stats.error = "无法连接数据库：" + utf8ToGbk(error);
        return stats;
    }
    const auto ask = [&](const std::string& sql) {
        postgres::Answer answer = postgres::execute(connection.get(), sql);
        if (answer.outcome != postgres::Outcome::Done && stats.error.empty())
            stats.error = "数据库出错：" + utf8ToGbk(answer.error);
        return answer;
    };
    postgres::Answer table = ask("SELECT to_regclass('corvane_registry') IS NOT NULL");
    if (!table.result) return stats;
    stats.tableExists = postgres::field(table.result.get(), 0, 0) == "t";
    if (!stats.tableExists) {
        stats.indexState = "没有";
        return stats;
    }
    postgres::Answer count = ask("SELECT count(*), coalesce(max(id), 0), pg_total_relation_size('corvane_registry') FROM corvane_registry");
    if (!count.result) return stats;
    stats.names = std::stoull(postgres::field(count.result.get(), 0, 0));
    const std::string lastId = postgres::field(count.result.get(), 0, 1);
    stats.tableBytes = std::stoull(postgres::field(count.result.get(), 0, 2));
    postgres::Answer tables = ask("SELECT to_regclass('corvane_registry_postings') IS NOT NULL AND "
                                  "to_regclass('corvane_registry_postings_done') IS NOT NULL");
    if (!tables.result) return stats;
    const std::string again = "再运行一次 corvane registry import 名录文件 --to 此数据库";
    if (postgres::field(tables.result.get(), 0, 0) == "f") {
        stats.indexState = "没有（查询无法进行；" + again + "会建立）";
        return stats;
    }
    postgres::Answer postings = ask(
        "SELECT (SELECT upto FROM corvane_registry_postings_done), pg_total_relation_size('corvane_registry_postings'),"
        " (SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass('corvane_registry_postings_order'))");
    if (!postings.result) return stats;
    const std::string upTo = postgres::field(postings.result.get(), 0, 0);
    stats.postingsBytes = std::stoull(postgres::field(postings.result.get(), 0, 1));
    stats.tableBytes += stats.postingsBytes;
    const std::string valid = postgres::field(postings.result.get(), 0, 2);
    if (std::stoll(upTo) < std::stoll(lastId)) {
        stats.indexState = "未写完（已写到第" + upTo + "号名称，最后一个是第" + lastId + "号；查询无法进行；" + again + "会接着写）";
    } else if (valid.empty()) {
        stats.indexState = "已写入，索引未建立（查询无法进行；" + again + "会建立）";
    } else if (valid == "t") {
        stats.indexState = "可用";
        stats.postingsReady = true;
    } else {
        stats.indexState = "索引无效（正在建立，或建立时中断：请删除 corvane_registry_postings_order 后" + again + "）";
    }
    return stats;
}

}  // namespace corvane
