#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <string>

#include "content/BackgroundRegistry.h"
#include "content/DuplicateQueryAnswer.h"
#include "platform/GbkConversion.h"

namespace {

using corvane::BackgroundRegistry;
using corvane::RegistryLoadResult;
using corvane::RegistryPhase;

std::string gbk(std::string_view utf8) { return corvane::utf8ToGbk(utf8); }

// A loader that serves made-up files, each held up until the test lets it go.
// Made after the registry, it is gone first and lets every load go.
class HeldLoader {
public:
    // File name to content (UTF-8); an empty content is refused.
    HeldLoader(std::initializer_list<std::pair<const std::string, std::string>> files) : m_shared(std::make_shared<Shared>())
    {
        for (const auto& [path, content] : files) {
            m_shared->contents[path] = gbk(content);
            m_shared->gates[path].second = m_shared->gates[path].first.get_future().share();
        }
    }
    ~HeldLoader()
    {
        for (const auto& file : m_shared->contents) release(file.first);
    }

    BackgroundRegistry::Loader loader() const
    {
        return [shared = m_shared](const std::filesystem::path& path) {
            shared->gates.at(path.string()).second.wait();
            RegistryLoadResult result;
            const std::string& content = shared->contents.at(path.string());
            if (content.empty()) result.error = gbk("公司名录文件是空的");
            else result.registry = std::make_unique<corvane::CompanyRegistry>(content);
            return result;
        };
    }
    void release(const std::string& path)
    {
        try {
            m_shared->gates.at(path).first.set_value();
        } catch (const std::future_error&) {  // already let go
        }
    }

private:
    struct Shared {
        std::map<std::string, std::string> contents;
        std::map<std::string, std::pair<std::promise<void>, std::shared_future<void>>> gates;
    };
    std::shared_ptr<Shared> m_shared;
};

std::string answerText(const corvane::RegistryState& state)
{
    return corvane::gbkToUtf8(corvane::duplicateQueryAnswer(state, gbk("美达")));
}

// While a file loads, a query is answered at once and says so; then the names are there.
TEST(BackgroundRegistry, AQueryDuringALoadIsAnsweredAtOnce)
{
    BackgroundRegistry registry;
    HeldLoader files({{"a.txt", "北京美达软件有限公司\n"}});
    registry.setLoader(files.loader());
    EXPECT_EQ(registry.current().phase, RegistryPhase::None);

    registry.load("a.txt");
    const corvane::RegistryState loading = registry.current();
    EXPECT_EQ(loading.phase, RegistryPhase::Loading);
    EXPECT_EQ(answerText(loading).rfind("正在载入公司名录，请稍后再查询<br>", 0), 0u) << answerText(loading);
    EXPECT_EQ(answerText(loading).find("未查到重名"), std::string::npos);

    files.release("a.txt");
    const corvane::RegistryState loaded = registry.waitUntilSettled(std::chrono::seconds(10));
    ASSERT_EQ(loaded.phase, RegistryPhase::Loaded);
    EXPECT_EQ(answerText(loaded).rfind("北京美达软件有限公司<br>", 0), 0u);
}

// A refused file: the page says that nothing was searched, and why.
TEST(BackgroundRegistry, ARefusedFileIsNamedOnThePageWithItsReason)
{
    BackgroundRegistry registry;
    HeldLoader files({{"empty.txt", ""}});
    registry.setLoader(files.loader());
    registry.load("empty.txt");
    files.release("empty.txt");
    const corvane::RegistryState refused = registry.waitUntilSettled(std::chrono::seconds(10));
    EXPECT_EQ(refused.phase, RegistryPhase::Refused);
    EXPECT_EQ(answerText(refused).rfind("没有载入公司名录，未进行重名查询<br>原因：公司名录文件是空的<br>", 0), 0u)
        << answerText(refused);
}

// Naming another file lets the old registry go at once, but a query holding it
// keeps it; a load overtaken by a newer one never shows.
TEST(BackgroundRegistry, AnotherFileReplacesTheRegistryWithoutPullingItFromAQuery)
{
    BackgroundRegistry registry;
    HeldLoader files({{"a.txt", "北京美达软件有限公司\n"}, {"b.txt", "上海美达贸易有限公司\n"}, {"empty.txt", ""}});
    registry.setLoader(files.loader());
    registry.load("a.txt");
    files.release("a.txt");
    corvane::RegistryState query = registry.waitUntilSettled(std::chrono::seconds(10));
    ASSERT_EQ(query.phase, RegistryPhase::Loaded);
    const std::weak_ptr<const corvane::RegistryBackend> old = query.registry;

    registry.load("empty.txt");  // held: still loading when b.txt is named
    registry.load("b.txt");
    EXPECT_EQ(registry.current().phase, RegistryPhase::Loading);
    EXPECT_FALSE(old.expired());
    EXPECT_EQ(answerText(query).rfind("北京美达软件有限公司<br>", 0), 0u);
    query = {};
    EXPECT_TRUE(old.expired());

    files.release("empty.txt");
    files.release("b.txt");
    const corvane::RegistryState loaded = registry.waitUntilSettled(std::chrono::seconds(10));
    ASSERT_EQ(loaded.phase, RegistryPhase::Loaded) << answerText(loaded);
    EXPECT_EQ(loaded.path, "b.txt");
    EXPECT_EQ(answerText(loaded).rfind("上海美达贸易有限公司<br>", 0), 0u);

    registry.load("");
    EXPECT_EQ(registry.current().phase, RegistryPhase::None);
}

}  // namespace
