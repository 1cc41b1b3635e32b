// corvane registry import / stats / query against the test's own PostgreSQL server.

#include <gtest/gtest.h>

#include "shell/TemporaryHome.h"
#include "support/CliRunner.h"
#include "support/PostgresServer.h"

namespace corvane {
namespace {

using testing::runCli;

TEST(RegistryCommand, ImportsWithProgressAndBadLinesThenTellsWhatTheDatabaseHolds)
{
    testing::PostgresServer& server = testing::PostgresServer::shared();
    CORVANE_NEED_POSTGRES(server);
    testing::TemporaryHome home;
    const auto file = home.root() / "名录.txt";
    testing::writeWholeFile(file, "苏州美达软件有限公司\n\x01坏行\n上海华信贸易有限公司\n苏州美达软件有限公司\n");
    const std::string address = server.newDatabase();

    const auto imported = runCli({"registry", "import", file.string(), "--to", address});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "导入完成：读了4行，新增2家，已有1家未重复导入，1行不是公司名称，未导入；公司名录共2家\n");
    EXPECT_NE(imported.err.find("第2行未导入：含有无法识别的字节或控制字符\n"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("已读100%（4行）：新增2家，已有1家\n"), std::string::npos) << imported.err;

    const auto stats = runCli({"registry", "stats", "--db", address, "--format", "tsv"});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_NE(stats.out.find("公司名称数\t2\n"), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("索引\t可用\n"), std::string::npos) << stats.out;

    // The duplicate-name query gives the same rows from the database and from the file.
    for (const std::string& registry : {address, file.string()}) {
        const auto found = runCli({"registry", "query", "--db", registry, "--format", "tsv", " 美达 "});
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_EQ(found.out, "序号\t公司名称\n1\t苏州美达软件有限公司\n") << registry;
        const auto none = runCli({"registry", "query", "--db", registry, "--format", "json", "华美"});
        EXPECT_EQ(none.status, 0) << none.err;
        EXPECT_EQ(none.out, "[]\n") << registry;
        EXPECT_EQ(none.err, "未查到重名\n") << registry;
    }
}

TEST(RegistryCommand, RefusesWhatItCannotUse)
{
    testing::TemporaryHome home;
    const auto file = home.root() / "registry.txt";
    testing::writeWholeFile(file, "苏州美达软件有限公司\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"registry", "import", file.string()}, 2, "--to needs a database address"},
        {{"registry", "import", file.string(), "--to", "registry.db"}, 2, "--to needs a database address"},
        {{"registry", "stats"}, 2, "--db needs a database address"},
        {{"registry", "import", (home.root() / "none.txt").string(), "--to", "postgresql://corvane@127.0.0.1:1/x"}, 1,
         "导入没有完成：找不到公司名录文件"},
        {{"registry", "import", file.string(), "--to", "postgresql://corvane@127.0.0.1:1/x"}, 1,
         "导入没有完成：无法连接数据库："},
        {{"registry", "stats", "--db", "postgresql://corvane@127.0.0.1:1/x"}, 1, "无法连接数据库："},
        {{"registry", "query", "美达"}, 2, "--db needs a registry file"},
        {{"registry", "query", "--db", file.string(), "　"}, 2, "the KEY holds no character"},
        {{"registry", "query", "--db", file.string(), std::string(101, 'a')}, 2, "longer than 100 characters"},
        {{"registry", "query", "--db", (home.root() / "none.txt").string(), "美达"}, 1, "公司名录文件未载入：找不到"},
        {{"registry", "query", "--db", "postgresql://corvane@127.0.0.1:1/x", "美达"}, 1,
         "无法连接公司名录数据库，未进行重名查询，请稍后再查询"},
    };
    for (const Case& c : cases) {
        const auto result = runCli(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.back() << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace corvane
