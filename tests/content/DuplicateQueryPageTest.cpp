#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "online/FetchUrl.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"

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

}  // namespace
}  // namespace corvane
