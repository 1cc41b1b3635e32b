#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "online/FetchUrl.h"
#include "platform/GbkConversion.h"
#include "content/RegistryImport.h"
#include "shell/TemporaryHome.h"
#include "support/PostgresServer.h"

namespace corvane {
namespace {

// The duplicate-name page of a running service: answered at once while its
// registry loads, and saying why when the file named is refused.
TEST(DuplicateQueryPage, AnswersAtOnceWhileTheRegistryLoadsAndSaysWhyOneIsRefused)
{
    testing::TemporaryHome home;
    const auto registry = home.root() / "registry.txt";
    testing::writeWholeFile(registry, "苏州美达软件有限公司\n上海华信贸易有限公司\n");
    // The load waits for the test; a failing test lets it go on the way out.
    std::promise<void> gate;
    std::shared_future<void> held = gate.get_future().share();
    struct LetGo {
        std::promise<void>& gate;
        ~LetGo()
        {
            try {
                gate.set_value();
            } catch (const std::future_error&) {
            }
            contentRegistry().setLoader({});
            setContentSiteFiles({});
        }
    } letGo{gate};
    contentRegistry().setLoader([held](const std::filesystem::path& file) {
        held.wait();
        return loadCompanyRegistry(file);
    });

    setContentSiteFiles({"", registry.string()});
    ContentService service;
    ASSERT_TRUE(service.start());
    const std::string page = service.baseUrl() + "P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF";
    const std::string whileLoading = fetchUrl(page);
    EXPECT_EQ(whileLoading.rfind(utf8ToGbk("正在载入公司名录，请稍后再查询<br>"), 0), 0u) << gbkToUtf8(whileLoading);

    gate.set_value();
    EXPECT_EQ(contentRegistry().waitUntilSettled(std::chrono::seconds(10)).phase, RegistryPhase::Loaded);
    EXPECT_EQ(fetchUrl(page).rfind(utf8ToGbk("苏州美达软件有限公司<br><br>"), 0), 0u);

    setContentSiteFiles({"", home.root().string()});
    EXPECT_EQ(contentRegistry().waitUntilSettled(std::chrono::seconds(10)).phase, RegistryPhase::Refused);
    EXPECT_EQ(fetchUrl(page).rfind(utf8ToGbk("没有载入公司名录，未进行重名查询<br>原因：公司名录不是文件，是一个文件夹<br>"), 0), 0u);
    service.stop();
}

// The registry's line for the query window: which registry, how many names, or why none.
TEST(DuplicateQueryPage, TellsWhichRegistryAnswersAndHowManyNamesItHolds)
{
    testing::TemporaryHome home;
    const auto registry = home.root() / "registry.txt";
    testing::writeWholeFile(registry, "苏州美达软件有限公司\n上海华信贸易有限公司\n");
    struct Reset {
        ~Reset() { setContentSiteFiles({}); }
    } reset;
    ContentService service;
    ASSERT_TRUE(service.start());
    const std::string state = service.baseUrl() + "P20111229/companyname_gs/registry.asp";

    EXPECT_EQ(gbkToUtf8(fetchUrl(state)).rfind("state=none\r\ntext=没有载入公司名录", 0), 0u);
    setContentSiteFiles({"", registry.string()});
    ASSERT_EQ(contentRegistry().waitUntilSettled(std::chrono::seconds(10)).phase, RegistryPhase::Loaded);
    EXPECT_EQ(gbkToUtf8(fetchUrl(state)), "state=loaded\r\ntext=公司名录：" + registry.string() + "，共2家\r\n");
    service.stop();
}

// A database registry that cannot be reached: every query says so, never
// "未查到重名", and the other pages are served as ever.
TEST(DuplicateQueryPage, SaysADatabaseCannotBeReachedAndServesEverythingElse)
{
    struct Reset {
        ~Reset() { setContentSiteFiles({}); }
    } reset;
    setContentSiteFiles({"", "postgresql://corvane@127.0.0.1:1/registry"});
    ContentService service;
    ASSERT_TRUE(service.start());
    ASSERT_EQ(contentRegistry().waitUntilSettled(std::chrono::seconds(10)).phase, RegistryPhase::Loaded);
    const std::string answer = gbkToUtf8(fetchUrl(service.baseUrl() + "P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF"));
    EXPECT_EQ(answer.rfind("无法连接公司名录数据库，未进行重名查询，请稍后再查询<br>", 0), 0u) << answer;
    EXPECT_EQ(answer.find("未查到重名"), std::string::npos);
    EXPECT_EQ(gbkToUtf8(fetchUrl(service.baseUrl() + "P20111229/companyname_gs/registry.asp")),
              "state=unreachable\r\ntext=公司名录：PostgreSQL数据库 postgresql://127.0.0.1:1/registry，暂时无法连接\r\n");
    EXPECT_NE(fetchUrl(service.baseUrl() + "ver/cname.txt").find("[Corvane]"), std::string::npos);
    service.stop();
}

// The same service with the database up: it answers from the names imported there.
TEST(DuplicateQueryPage, AnswersFromAPostgresRegistry)
{
    testing::PostgresServer& server = testing::PostgresServer::shared();
    CORVANE_NEED_POSTGRES(server);
    testing::TemporaryHome home;
    const auto file = home.root() / "registry.txt";
    testing::writeWholeFile(file, "苏州美达软件有限公司\n上海华信贸易有限公司\n");
    const std::string address = server.newDatabase();
    ASSERT_TRUE(importRegistryFile(file, address).error.empty());
    struct Reset {
        ~Reset() { setContentSiteFiles({}); }
    } reset;
    setContentSiteFiles({"", address});
    ContentService service;
    ASSERT_TRUE(service.start());
    ASSERT_EQ(contentRegistry().waitUntilSettled(std::chrono::seconds(10)).phase, RegistryPhase::Loaded);
    EXPECT_EQ(fetchUrl(service.baseUrl() + "P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF")
                  .rfind(utf8ToGbk("苏州美达软件有限公司<br><br>"), 0),
              0u);
    EXPECT_EQ(gbkToUtf8(fetchUrl(service.baseUrl() + "P20111229/companyname_gs/registry.asp")),
              "state=loaded\r\ntext=公司名录：PostgreSQL数据库 postgresql://127.0.0.1:" + std::to_string(server.port()) +
                  "/" + address.substr(address.rfind('/') + 1) + "，共2家\r\n");
    service.stop();
}

}  // namespace
}  // namespace corvane
