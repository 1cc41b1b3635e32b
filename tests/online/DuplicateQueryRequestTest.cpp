#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "content/RegistrySetting.h"
#include "online/DuplicateQueryRequest.h"
#include "online/FetchUrl.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"

namespace corvane {
namespace {

TEST(DuplicateQueryRequest, CleaningRemovesDigitsLettersAndMarksButNoChineseCharacter)
{
    struct Case {
        const char* typed;
        const char* cleaned;
    };
    const Case cases[] = {
        {"Abc美达-1", "美达"},
        {"ABC xyz", " "},  // spaces are the server's business
        {"美'达!?.()[]{};:,<>|\\/-+=", "美达"},
        {"東京", "東京"},  // 東's second byte is the byte of "|"
        {"0123456789", ""},
        {"美达\r\n岚汐\t\n", "美达岚汐"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanDuplicateQueryText(utf8ToGbk(c.typed)), utf8ToGbk(c.cleaned)) << c.typed;
    }
}

TEST(DuplicateQueryRequest, AddressCarriesTheKeyPercentEncoded)
{
    EXPECT_EQ(duplicateQueryAddress("http://127.0.0.1:8416/", utf8ToGbk("美达")),
              "http://127.0.0.1:8416/P20111229/companyname_gs/list.asp?key=%C3%C0%B4%EF");
    EXPECT_EQ(duplicateQueryAddress("http://h/", "a b&key=x#/%+"),
              "http://h/P20111229/companyname_gs/list.asp?key=a%20b%26key%3Dx%23%2F%25%2B");
    EXPECT_TRUE(isWebAddress(duplicateQueryAddress("http://h/", "\r\n\t美")));
}

TEST(DuplicateQueryRequest, TheServiceDecodesTheSameKeyBytes)
{
    std::mutex mutex;
    std::vector<std::string> keys;
    ContentServiceOptions options;
    options.answer = [&](const ContentRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        auto key = request.query.find("key");
        keys.push_back(key == request.query.end() ? "<none>" : key->second);
        return ContentAnswer{};
    };
    ContentService service(options);
    ASSERT_TRUE(service.start());
    const std::vector<std::string> sent = {utf8ToGbk("美达"), utf8ToGbk("東 京"), "a&b=c#d%e+f", utf8ToGbk("　岚汐")};
    for (const std::string& key : sent) fetchUrl(duplicateQueryAddress(service.baseUrl(), key));
    service.stop();
    EXPECT_EQ(keys, sent);
}

TEST(DuplicateQueryRequest, AnswerLineBreaksBecomeCrLf)
{
    EXPECT_EQ(duplicateQueryAnswerLines(utf8ToGbk("甲公司<br>乙公司<br><br>")), utf8ToGbk("甲公司\r\n乙公司\r\n\r\n"));
    EXPECT_EQ(duplicateQueryAnswerLines(""), "");
}

TEST(RegistrySetting, ThePathOfTheSettingsGoesToTheContentService)
{
    testing::TemporaryHome home;
    setContentSiteFiles({"/some/version.txt", "/old/registry.txt"});

    applyRegistrySetting(home.settings());
    EXPECT_EQ(contentSiteFiles().registryFile, "");
    EXPECT_EQ(contentSiteFiles().versionFile, "/some/version.txt");

    const std::string key(settingKeys::RegistryFile);
    ASSERT_TRUE(home.settings().write(SettingsSection, key, utf8ToGbk(" /数据/公司名录.txt ")));
    applyRegistrySetting(home.settings());
    EXPECT_EQ(contentSiteFiles().registryFile, "/数据/公司名录.txt");

    ASSERT_TRUE(home.settings().write(SettingsSection, key, utf8ToGbk("名录.txt")));
    EXPECT_EQ(registryFileFromSettings(home.settings()), home.settings().programDataDirectory() + "名录.txt");

    // The desktop program's service loads that file; one it cannot use is refused with the reason for its page.
    applyRegistrySetting(home.settings());
    const RegistryState refused = contentRegistry().waitUntilSettled(std::chrono::seconds(10));
    EXPECT_EQ(refused.phase, RegistryPhase::Refused);
    EXPECT_EQ(refused.path, home.settings().programDataDirectory() + "名录.txt");
    EXPECT_EQ(gbkToUtf8(refused.refusal), "找不到公司名录文件");
    setContentSiteFiles({});
}

}  // namespace
}  // namespace corvane
