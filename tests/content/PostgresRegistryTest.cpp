// The registry in PostgreSQL, against a real server the test starts itself:
// the same answers as the file's registry, import, and the faults of a database.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/GbkConversion.h"
#include "content/CompanyRegistry.h"
#include "content/DuplicateQueryAnswer.h"
#include "content/PostgresRegistry.h"
#include "content/RegistryImport.h"
#include "support/PostgresServer.h"

namespace corvane {
namespace {

using testing::PostgresServer;

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

// A registry file in the temporary folder, removed afterwards.
class RegistryFile {
public:
    explicit RegistryFile(const std::string& bytes)
        : m_path(std::filesystem::temp_directory_path() / ("corvane-pg-registry-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(++s_files) + ".txt"))
    {
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~RegistryFile() { std::filesystem::remove(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    static inline int s_files = 0;
    std::filesystem::path m_path;
};

RegistryImportReport importInto(const std::string& address, const std::string& bytes, std::size_t batch = 100'000,
                                std::vector<std::string>* problems = nullptr)
{
    RegistryFile file(bytes);
    RegistryImportOptions options;
    options.batchLines = batch;
    options.badLine = [problems](std::size_t line, const std::string& problem) {
        if (problems) problems->push_back(std::to_string(line) + ":" + gbkToUtf8(problem));
    };
    return importRegistryFile(file.path(), address, options);
}

// A database registry that has reached its server (or given up the first time).
std::unique_ptr<PostgresRegistry> openRegistry(const std::string& address, PostgresRegistryOptions options = {})
{
    auto registry = std::make_unique<PostgresRegistry>(address, options);
    registry->waitForFirstAttempt(std::chrono::seconds(10));
    return registry;
}

std::vector<std::string> namesOf(const RegistryLookup& found)
{
    std::vector<std::string> names;
    for (const std::string& name : found.names) names.push_back(gbkToUtf8(name));
    return names;
}

// The table both registries answer: names with SQL's and LIKE's special
// characters, GBK characters whose second byte is a backslash (抃 0x925C,
// 淺 0x9C5C), ASCII case, blanks to trim, a repeated name, and more names with
// one key than a page lists and than a block of postings holds; names with the
// marks PostgreSQL's arrays quote (quotes, commas, braces, blanks, the word NULL).
std::string queryTableFile()
{
    std::string file = "北京美达软件有限公司\n"
                       "苏州岚汐科技有限公司\n"
                       "  上海华美达贸易有限公司　\n"
                       "\n"
                       "北京美达软件有限公司\n"
                       "O'Brien美达咨询有限公司\n"
                       "百分之100%达标科技有限公司\n"
                       "下划线a_b商行\n"
                       "反斜杠\\美达工作室\n"
                       "抃淺文化传媒有限公司\n"
                       "淺草贸易有限公司\n"
                       "abc科技有限公司\n"
                       "ABC科技有限公司\n"
                       "美达<br>商行\n"
                       "引号\"美达\"商行\n"
                       "逗号,花括号{美达}商行\n"
                       "空 格 美达商行\n"
                       "NULL\n";
    for (int i = 0; i < 300; ++i) file += "星河" + std::to_string(i) + "号科技有限公司\r\n";
    return file;
}

TEST(PostgresRegistry, ShowsWhereTheDatabaseIsWithoutItsPassword)
{
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://corvane:secret@db.example/registry", "postgresql://db.example/registry"},
        {"postgres://u:p@127.0.0.1:1/r?password=x&sslmode=require", "postgresql://127.0.0.1:1/r"},
        {"postgresql://corvane@/registry?host=/run/pg&port=55500", "postgresql://localhost:55500/registry?host=/run/pg"},
        {"postgresql://db1:5432,db2:5433/registry", "postgresql://db1:5432,db2:5433/registry"},
        {"postgresql:///registry", "postgresql://localhost/registry"},
        {"postgresql://[::1", "PostgreSQL"},
    };
    for (const auto& [address, shown] : cases) EXPECT_EQ(postgres::shownAddress(address), shown) << address;
}

TEST(PostgresRegistry, AnswersEveryKeyOfTheTableAsTheFileRegistryDoes)
{
    PostgresServer& server = PostgresServer::shared();
    CORVANE_NEED_POSTGRES(server);
    const std::string address = server.newDatabase();
    const std::string file = queryTableFile();
    const RegistryImportReport imported = importInto(address, file, 7);
    ASSERT_TRUE(imported.error.empty()) << gbkToUtf8(imported.error);

    // The same names in one batch: a common pair's postings split into blocks.
    const std::string oneBatchAddress = server.newDatabase();
    ASSERT_TRUE(importInto(oneBatchAddress, file).error.empty());

    const CompanyRegistry inMemory(gbk(file));
    const auto database = openRegistry(address);
    const auto oneBatch = openRegistry(oneBatchAddress);
    ASSERT_EQ(imported.total, inMemory.size());
    ASSERT_EQ(database->nameCount(), inMemory.size());

    const char* keys[] = {"美达", "华美", "美", "科技", "星河", "星河1", "号", "朝阳", "'", "O'Brien", "\\", "\\美",
                          "%", "100%", "_", "a_b", "a", "A", "抃", "淺", "抃淺", "淺草", "达标科", "<br>", "美达<br>商行",
                          "北京美达软件有限公司", "星河29", "河29号", "号科技有", "无此名称", "\"", ",", "{美达}", "空 格", "格 美", "NULL", "N", "' OR '1'='1", "%'; DROP TABLE corvane_registry; --"};
    for (const char* key : keys) {
        const std::string expected = gbkToUtf8(duplicateQueryAnswer(&inMemory, gbk(key)));
        EXPECT_EQ(gbkToUtf8(duplicateQueryAnswer(database.get(), gbk(key))), expected) << "key " << key;
        EXPECT_EQ(gbkToUtf8(duplicateQueryAnswer(oneBatch.get(), gbk(key))), expected) << "key " << key << " (one batch)";
    }

    // The table holds what it should: literal marks, the backslash trail bytes, order, the limit.
    EXPECT_EQ(namesOf(database->lookup(gbk("%"), 200)), std::vector<std::string>{"百分之100%达标科技有限公司"});
    EXPECT_EQ(namesOf(database->lookup(gbk("_"), 200)), std::vector<std::string>{"下划线a_b商行"});
    EXPECT_EQ(namesOf(database->lookup(gbk("\\"), 200)), std::vector<std::string>{"反斜杠\\美达工作室"});
    EXPECT_EQ(namesOf(database->lookup(gbk("淺"), 200)),
              (std::vector<std::string>{"抃淺文化传媒有限公司", "淺草贸易有限公司"}));
    EXPECT_EQ(namesOf(database->lookup(gbk("美达"), 200)),
              (std::vector<std::string>{"北京美达软件有限公司", "上海华美达贸易有限公司", "O'Brien美达咨询有限公司",
                                        "反斜杠\\美达工作室", "美达<br>商行", "引号\"美达\"商行",
                                        "逗号,花括号{美达}商行", "空 格 美达商行"}));
    const RegistryLookup many = database->lookup(gbk("星河"), 200);
    ASSERT_EQ(many.names.size(), 200u);
    EXPECT_TRUE(many.more);
    EXPECT_EQ(gbkToUtf8(many.names[199]), "星河199号科技有限公司");
    // A pair and a longer key that span many blocks, in both layouts.
    for (const auto* registry : {database.get(), oneBatch.get()}) {
        for (const char* key : {"河2", "星河2"}) {
            const RegistryLookup found = registry->lookup(gbk(key), 200);
            ASSERT_EQ(found.names.size(), 111u) << key;  // 星河2, 星河20-29, 星河200-299
            EXPECT_FALSE(found.more);
            EXPECT_EQ(gbkToUtf8(found.names.back()), "星河299号科技有限公司");
        }
    }
    // The key's SQL never ran: the table is still there.
    EXPECT_EQ(namesOf(database->lookup(gbk("岚汐"), 200)), std::vector<std::string>{"苏州岚汐科技有限公司"});
}

TEST(PostgresRegistry, ImportReportsBadLinesKeepsWholeBatchesAndGoesOnWhereItStopped)
{
    PostgresServer& server = PostgresServer::shared();
    CORVANE_NEED_POSTGRES(server);
    const std::string address = server.newDatabase();
    const std::string head = "甲一科技有限公司\n乙二贸易有限公司\n";
    const std::string rest = "丙三" + std::string(400, 'x') + "\n丁四\xC3(商行\n戊五餐饮有限公司\n己六咨询有限公司\n";

    // An interrupted import left the first lines; the whole file follows.
    ASSERT_TRUE(importInto(address, head).error.empty());
    std::vector<std::string> problems;
    const RegistryImportReport second = importInto(address, head + rest, 2, &problems);
    ASSERT_TRUE(second.error.empty()) << gbkToUtf8(second.error);
    EXPECT_EQ(second.done.added, 2u);
    EXPECT_EQ(second.done.alreadyThere, 2u);
    EXPECT_EQ(second.badLines, 2u);
    EXPECT_EQ(problems, (std::vector<std::string>{"3:超过300字节，不是公司名称", "4:含有无法识别的字节或控制字符"}));
    EXPECT_EQ(second.total, 4u);

    // A batch the database refuses leaves none of its names (辛八 and 癸十); the batch before it stays.
    std::string error;
    postgres::Connection admin = postgres::connect(address, std::chrono::seconds(10), std::chrono::milliseconds(0), error);
    ASSERT_TRUE(admin) << error;
    ASSERT_EQ(postgres::execute(admin.get(),
                                "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "IF NEW.name = '辛八有限公司' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$")
                  .outcome,
              postgres::Outcome::Done);
    ASSERT_EQ(postgres::execute(admin.get(), "CREATE TRIGGER refuse BEFORE INSERT ON corvane_registry FOR EACH ROW "
                                             "EXECUTE FUNCTION refuse()")
                  .outcome,
              postgres::Outcome::Done);
    const std::string more = "庚七有限公司\n壬九有限公司\n辛八有限公司\n癸十有限公司\n";
    const RegistryImportReport refused = importInto(address, more, 2);
    EXPECT_NE(gbkToUtf8(refused.error).find("refused"), std::string::npos) << gbkToUtf8(refused.error);
    const auto registry = openRegistry(address);
    EXPECT_EQ(namesOf(registry->lookup(gbk("有限公司"), 200)),
              (std::vector<std::string>{"甲一科技有限公司", "乙二贸易有限公司", "戊五餐饮有限公司", "己六咨询有限公司",
                                        "庚七有限公司", "壬九有限公司"}));
    EXPECT_EQ(registry->nameCount(), 6u);  // kept by the batches that went in, without a count

    // Let through, the import goes on where it stopped.
    ASSERT_EQ(postgres::execute(admin.get(), "DROP TRIGGER refuse ON corvane_registry").outcome, postgres::Outcome::Done);
    const RegistryImportReport again = importInto(address, more, 2);
    ASSERT_TRUE(again.error.empty()) << gbkToUtf8(again.error);
    EXPECT_EQ(again.done.added, 2u);
    EXPECT_EQ(again.done.alreadyThere, 2u);
    EXPECT_EQ(namesOf(registry->lookup(gbk("十"), 200)), std::vector<std::string>{"癸十有限公司"});

    const RegistryStats stats = registryStats(address);
    EXPECT_EQ(stats.names, 8u);
    EXPECT_EQ(gbkToUtf8(stats.indexState), "可用");

    // One import at a time: another one running is waited for, not joined.
    ASSERT_EQ(postgres::execute(admin.get(), "SELECT pg_advisory_lock(hashtext('corvane_registry_import'))").outcome,
              postgres::Outcome::Done);
    const RegistryImportReport meanwhile = importInto(address, "子一有限公司\n");
    EXPECT_EQ(gbkToUtf8(meanwhile.error), "另一个导入正在往这个数据库写公司名录，请等它结束后再运行");
    EXPECT_EQ(meanwhile.done.added, 0u);
}

TEST(PostgresRegistry, NamesWithoutPostingsAreRefusedUntilTheImportHasWrittenThemAll)
{
    PostgresServer& server = PostgresServer::shared();
    CORVANE_NEED_POSTGRES(server);
    const std::string address = server.newDatabase();
    std::string error;
    postgres::Connection admin = postgres::connect(address, std::chrono::seconds(10), std::chrono::milliseconds(0), error);
    ASSERT_TRUE(admin) << error;
    const auto sql = [&](const std::string& statement, const std::vector<std::string>& parameters = {}) {
        return postgres::execute(admin.get(), statement, parameters).outcome;
    };
    // The names as an earlier version left them: the table and its index of characters, no postings.
    const std::string file = queryTableFile();
    const CompanyRegistry inMemory(gbk(file));
    ASSERT_EQ(sql(postgres::kCreateTableSql), postgres::Outcome::Done);
    ASSERT_EQ(sql("CREATE INDEX corvane_registry_characters ON corvane_registry USING gin (string_to_array(name, NULL))"),
              postgres::Outcome::Done);
    for (std::size_t i = 0; i < inMemory.size(); ++i)
        ASSERT_EQ(sql("INSERT INTO corvane_registry (name) VALUES ($1)", {gbkToUtf8(inMemory.name(i))}), postgres::Outcome::Done);

    const auto refused = [&](const char* when) {
        const auto registry = openRegistry(address);
        const RegistryLookup found = registry->lookup(gbk("美达"), 200);
        EXPECT_EQ(found.outcome, RegistryOutcome::Failed) << when;
        EXPECT_NE(gbkToUtf8(found.failure).find("corvane registry import"), std::string::npos) << when;
        EXPECT_TRUE(found.names.empty()) << when;
    };
    refused("no postings");
    EXPECT_EQ(gbkToUtf8(registryStats(address).indexState).rfind("没有", 0), 0u);

    // The import writes the missing postings a batch of ids at a time; it stops within them here.
    ASSERT_EQ(sql(postgres::kCreatePostingsSql[0]), postgres::Outcome::Done);
    ASSERT_EQ(sql("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "IF NEW.first_id > 100 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"),
              postgres::Outcome::Done);
    ASSERT_EQ(sql("CREATE TRIGGER refuse BEFORE INSERT ON corvane_registry_postings FOR EACH ROW EXECUTE FUNCTION refuse()"),
              postgres::Outcome::Done);
    const RegistryImportReport stopped = importInto(address, file, 50);
    EXPECT_NE(gbkToUtf8(stopped.error).find("refused"), std::string::npos) << gbkToUtf8(stopped.error);
    refused("postings written up to the hundredth name");
    const std::string partly = gbkToUtf8(registryStats(address).indexState);
    EXPECT_EQ(partly.rfind("未写完（已写到第100号名称，最后一个是第" + std::to_string(inMemory.size()) + "号", 0), 0u) << partly;

    // Let through, the import goes on from there and the registry answers as the file's does.
    ASSERT_EQ(sql("DROP TRIGGER refuse ON corvane_registry_postings"), postgres::Outcome::Done);
    const RegistryImportReport done = importInto(address, file, 50);
    ASSERT_TRUE(done.error.empty()) << gbkToUtf8(done.error);
    EXPECT_EQ(done.done.added, 0u);
    const auto registry = openRegistry(address);
    for (const char* key : {"美达", "星河", "美", "星河1", "a_b", "淺草", "美达<br>商行"}) {
        EXPECT_EQ(gbkToUtf8(duplicateQueryAnswer(registry.get(), gbk(key))),
                  gbkToUtf8(duplicateQueryAnswer(&inMemory, gbk(key))))
            << "key " << key;
    }
    const RegistryStats stats = registryStats(address);
    EXPECT_EQ(gbkToUtf8(stats.indexState), "可用");
    EXPECT_GT(stats.postingsBytes, 0u);
    postgres::Answer former = postgres::execute(admin.get(), "SELECT to_regclass('corvane_registry_characters') IS NULL");
    ASSERT_EQ(former.outcome, postgres::Outcome::Done);
    EXPECT_EQ(postgres::field(former.result.get(), 0, 0), "t");
}

TEST(PostgresRegistry, SaysTheDatabaseCannotBeReachedAndReconnectsWhenItIsBack)
{
    PostgresServer& server = PostgresServer::shared();
    CORVANE_NEED_POSTGRES(server);
    // Nobody listens there: the registry answers at once that it cannot be reached, never "未查到重名".
    const auto nowhere = openRegistry("postgresql://corvane@127.0.0.1:1/none");
    const std::string answer = gbkToUtf8(duplicateQueryAnswer(nowhere.get(), gbk("美达")));
    EXPECT_EQ(answer.rfind("无法连接公司名录数据库，未进行重名查询，请稍后再查询<br>", 0), 0u) << answer;
    EXPECT_EQ(answer.find("未查到重名"), std::string::npos);
    EXPECT_NE(gbkToUtf8(nowhere->summaryText()).find("暂时无法连接"), std::string::npos);

    // A server that takes the connection and never speaks: queries do not wait
    // for its time-out, nor does the registry's end.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&local), &length);
    {
        const auto started = std::chrono::steady_clock::now();
        PostgresRegistry mute("postgresql://corvane@127.0.0.1:" + std::to_string(ntohs(local.sin_port)) + "/none");
        EXPECT_EQ(mute.lookup(gbk("美达"), 200).outcome, RegistryOutcome::Unreachable);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    }
    ::close(silent);

    const std::string address = server.newDatabase();
    ASSERT_TRUE(importInto(address, "北京美达软件有限公司\n").error.empty());
    PostgresRegistryOptions options;
    options.retry = std::chrono::milliseconds(200);
    const auto registry = openRegistry(address, options);
    ASSERT_EQ(namesOf(registry->lookup(gbk("美达"), 200)), std::vector<std::string>{"北京美达软件有限公司"});

    // The server goes away with connections open.
    server.stop();
    for (int i = 0; i < 3; ++i) {
        const RegistryLookup down = registry->lookup(gbk("美达"), 200);
        EXPECT_EQ(down.outcome, RegistryOutcome::Unreachable);
        EXPECT_TRUE(down.names.empty());
    }
    ASSERT_TRUE(server.start());
    // Back without anyone's help.
    RegistryLookup back;
    for (int i = 0; i < 100 && back.names.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        back = registry->lookup(gbk("美达"), 200);
    }
    EXPECT_EQ(back.outcome, RegistryOutcome::Searched);
    EXPECT_EQ(namesOf(back), std::vector<std::string>{"北京美达软件有限公司"});
}

TEST(PostgresRegistry, CutsASlowQueryAtItsLimitAndAnswersTheNextOne)
{
    PostgresServer& server = PostgresServer::shared();
    CORVANE_NEED_POSTGRES(server);
    const std::string address = server.newDatabase();
    ASSERT_TRUE(importInto(address, "北京美达软件有限公司\n").error.empty());
    PostgresRegistryOptions options;
    options.queryLimit = std::chrono::milliseconds(500);
    const auto registry = openRegistry(address, options);

    // Another session holds the postings: the query waits on their lock until the limit.
    std::string error;
    postgres::Connection holder = postgres::connect(address, std::chrono::seconds(10), std::chrono::milliseconds(0), error);
    ASSERT_TRUE(holder) << error;
    ASSERT_EQ(postgres::execute(holder.get(), "BEGIN").outcome, postgres::Outcome::Done);
    ASSERT_EQ(postgres::execute(holder.get(), "LOCK TABLE corvane_registry_postings IN ACCESS EXCLUSIVE MODE").outcome,
              postgres::Outcome::Done);
    const RegistryLookup slow = registry->lookup(gbk("美达"), 200);
    EXPECT_EQ(slow.outcome, RegistryOutcome::TimedOut);
    const std::string answer = gbkToUtf8(duplicateQueryAnswer(registry.get(), gbk("美达")));
    EXPECT_EQ(answer.rfind("公司名录数据库2秒内没有回答，未进行重名查询，请稍后再查询<br>", 0), 0u) << answer;

    ASSERT_EQ(postgres::execute(holder.get(), "COMMIT").outcome, postgres::Outcome::Done);
    RegistryLookup after;
    for (int i = 0; i < 50 && after.names.empty(); ++i) {
        after = registry->lookup(gbk("美达"), 200);
        if (after.names.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(namesOf(after), std::vector<std::string>{"北京美达软件有限公司"});
}

}  // namespace
}  // namespace corvane
