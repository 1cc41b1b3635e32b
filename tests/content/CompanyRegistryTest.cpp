#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "content/CompanyRegistry.h"
#include "content/RegistryFileLoad.h"
#include "platform/GbkConversion.h"
#include "text/TextOperations.h"

namespace {

using corvane::CompanyRegistry;
using corvane::registration::RegistryEncoding;

std::string gbk(std::string_view utf8) { return corvane::utf8ToGbk(utf8); }

std::vector<std::string> namesOf(const CompanyRegistry& registry)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < registry.size(); ++i) names.emplace_back(registry.name(i));
    return names;
}

std::vector<std::string> gbkList(std::initializer_list<const char*> utf8)
{
    std::vector<std::string> names;
    for (const char* name : utf8) names.push_back(gbk(name));
    return names;
}

// A registry file under the temporary folder, removed afterwards.
class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = std::filesystem::temp_directory_path() /
                 ("corvane-registry-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    void write(const std::string& bytes)
    {
        std::ofstream out(m_path, std::ios::binary);
        out << bytes;
    }
    std::filesystem::path m_path;
};

TEST_F(RegistryFile, ReadsUtf8WithCrLfBlankLinesSpacesAndAByteOrderMark)
{
    write("\xEF\xBB\xBF北京美达软件有限公司\r\n\r\n  苏州岚汐科技有限公司 \r\n　\r\n北京美达软件有限公司\r\n上海华美达贸易有限公司");
    const auto loaded = corvane::loadCompanyRegistry(m_path);
    ASSERT_TRUE(loaded.registry) << corvane::gbkToUtf8(loaded.error);
    EXPECT_EQ(namesOf(*loaded.registry), gbkList({"北京美达软件有限公司", "苏州岚汐科技有限公司", "上海华美达贸易有限公司"}));
    const auto& summary = loaded.registry->summary();
    EXPECT_EQ(summary.encoding, RegistryEncoding::Utf8);
    EXPECT_EQ(summary.blankLines, 2u);
    EXPECT_EQ(summary.duplicateLines, 1u);
    EXPECT_EQ(summary.linesWithOddBytes, 0u);
    EXPECT_EQ(corvane::gbkToUtf8(corvane::registrySummaryText(summary)),
              "公司名录：3个名称（UTF-8），空行2行，重复的1行未重复载入");
}

TEST_F(RegistryFile, ReadsGbkWithLfOrLoneCrAndDropsJunkBytes)
{
    // A lone 0xFF, a lead byte before a line break, a NUL and a control byte are junk; the rest stays.
    write(gbk("北京美达软件有限公司\n苏州岚汐") + "\xFF" + gbk("科技有限公司\r上海") + '\0' + "\x01" +
          gbk("华美达贸易有限公司") + "\x81\n\n");
    const auto loaded = corvane::loadCompanyRegistry(m_path);
    ASSERT_TRUE(loaded.registry);
    EXPECT_EQ(namesOf(*loaded.registry), gbkList({"北京美达软件有限公司", "苏州岚汐科技有限公司", "上海华美达贸易有限公司"}));
    EXPECT_EQ(loaded.registry->summary().encoding, RegistryEncoding::Gbk);
    EXPECT_EQ(loaded.registry->summary().linesWithOddBytes, 2u);
    EXPECT_EQ(loaded.registry->summary().blankLines, 1u);
}

TEST_F(RegistryFile, AUtf8FileWithAFewJunkLinesStaysUtf8)
{
    // A character GBK cannot hold reads as "?"; a stray byte is dropped.
    write("北京美达软件有限公司\n苏州岚\xC0汐科技有限公司\n上海华美达😀贸易有限公司\n");
    const auto loaded = corvane::loadCompanyRegistry(m_path);
    ASSERT_TRUE(loaded.registry);
    EXPECT_EQ(loaded.registry->summary().encoding, RegistryEncoding::Utf8);
    EXPECT_EQ(namesOf(*loaded.registry)[1], gbk("苏州岚汐科技有限公司"));
    EXPECT_EQ(namesOf(*loaded.registry)[2], gbk("上海华美达?贸易有限公司"));
    EXPECT_EQ(loaded.registry->summary().linesWithOddBytes, 1u);
}

TEST_F(RegistryFile, LeavesOutLinesTooLongForACompanyName)
{
    std::string line;
    for (int i = 0; i < 200; ++i) line += "美";
    write("北京美达软件有限公司\n" + line + "\n");
    const auto loaded = corvane::loadCompanyRegistry(m_path);
    ASSERT_TRUE(loaded.registry);
    EXPECT_EQ(loaded.registry->size(), 1u);
    EXPECT_EQ(loaded.registry->summary().longLines, 1u);
}

// Whatever the path names, a file that cannot be a registry is refused with
// its own message, and nothing is waited on (a pipe without a writer, a device).
TEST_F(RegistryFile, RefusesWhatCannotBeARegistryWithAMessage)
{
    std::string binary(4096, '\0');
    std::mt19937 random(5);
    for (char& byte : binary) byte = static_cast<char>(random());
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> make;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing", [this] { return m_path; }, "找不到公司名录文件"},
        {"empty", [this] { write(""); return m_path; }, "公司名录文件是空的"},
        {"blank lines only", [this] { write("\r\n\n  \n　\n"); return m_path; }, "公司名录文件中没有公司名称"},
        // Sparse: it takes no disk, and it is refused before it is read.
        {"too big", [this] { write(""); std::filesystem::resize_file(m_path, 200u << 20); return m_path; },
         "公司名录文件太大（200 MB），最多能载入64 MB的名录文件"},
        {"folder", [this] { std::filesystem::create_directory(m_path); return m_path; },
         "公司名录不是文件，是一个文件夹"},
        {"pipe", [this] { ::mkfifo(m_path.c_str(), 0600); return m_path; }, "公司名录不是普通文件，是一个管道"},
        {"device", [] { return std::filesystem::path("/dev/zero"); }, "公司名录不是普通文件，是一个设备"},
        {"UTF-16", [this] { write(std::string("\xFF\xFE\x8E\x7F\xBE\x8F\n\0", 8)); return m_path; },
         "公司名录文件是UTF-16编码的，请另存为UTF-8或GBK编码"},
        {"not text", [&] { write(binary); return m_path; },
         "公司名录文件不是文本文件（UTF-8或GBK编码，一行一个公司名称）"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(m_path);
        const auto loaded = corvane::loadCompanyRegistry(c.make());
        EXPECT_FALSE(loaded.registry) << c.what;
        EXPECT_EQ(corvane::gbkToUtf8(loaded.error), c.message) << c.what;
    }

    // Root reads any file, so only another user sees the refusal.
    if (::geteuid() != 0) {
        std::filesystem::remove_all(m_path);
        write(gbk("北京美达软件有限公司\n"));
        std::filesystem::permissions(m_path, std::filesystem::perms::none);
        EXPECT_EQ(corvane::gbkToUtf8(corvane::loadCompanyRegistry(m_path).error), "没有读公司名录文件的权限");
    }
}

// A file whose size says nothing (a file of /proc says 0) is held to the limit while it is read.
TEST_F(RegistryFile, KeepsTheLimitWhileReading)
{
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    EXPECT_TRUE(corvane::loadCompanyRegistry("/proc/self/status").registry);
    const auto refused = corvane::loadCompanyRegistry("/proc/self/status", 64);
    EXPECT_FALSE(refused.registry);
    EXPECT_EQ(corvane::gbkToUtf8(refused.error), "公司名录文件太大，最多能载入64 字节的名录文件");
}

// The names that a plain walk over every name finds, as the index must.
CompanyRegistry::Matches plainScan(const CompanyRegistry& registry, const std::string& key, std::size_t limit)
{
    CompanyRegistry::Matches matches;
    if (key.empty()) return matches;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        if (!corvane::containsText(registry.name(i), key)) continue;
        if (matches.names.size() == limit) {
            matches.more = true;
            break;
        }
        matches.names.push_back(registry.name(i));
    }
    return matches;
}

TEST(CompanyRegistry, QueriesFindWhatAPlainScanFinds)
{
    // Names from few characters, so keys of every length match many, some or no names.
    const std::vector<std::string> prefixes = gbkList({"北京", "苏州", "上海", ""});
    const std::vector<std::string> characters = gbkList({"美", "达", "华", "岚", "汐", "科", "技", "有", "限", "公"});
    const std::vector<std::string> suffixes = gbkList({"软件有限公司", "科技有限公司", "贸易（有限合伙）", "A&B店"});
    std::mt19937 random(11);
    std::string file;
    std::vector<std::string> bodies;
    for (int i = 0; i < 3000; ++i) {
        std::string body;
        for (int k = 0, n = 2 + static_cast<int>(random() % 3); k < n; ++k) body += characters[random() % characters.size()];
        bodies.push_back(body);
        file += prefixes[random() % prefixes.size()] + body + suffixes[random() % suffixes.size()] + "\n";
    }
    const CompanyRegistry registry(file);

    std::vector<std::string> keys = {gbk("美"), gbk("公司"), gbk("有限公司"), gbk("北京美达"), gbk("A&B"), "A",
                                     gbk("不存在"), gbk("美达华岚汐"), gbk("司北")};
    for (int i = 0; i < 300; ++i) {
        const std::string& body = bodies[random() % bodies.size()];
        keys.push_back(body);
        keys.push_back(body.substr(0, 4));
        keys.push_back(characters[random() % characters.size()] + characters[random() % characters.size()] +
                       characters[random() % characters.size()]);
    }
    for (const std::string& key : keys) {
        for (std::size_t limit : {std::size_t{200}, std::size_t{3}}) {
            const auto indexed = registry.query(key, limit);
            const auto scanned = plainScan(registry, key, limit);
            ASSERT_EQ(indexed.names, scanned.names) << corvane::gbkToUtf8(key);
            ASSERT_EQ(indexed.more, scanned.more) << corvane::gbkToUtf8(key);
        }
    }
}

TEST(CompanyRegistry, MatchesOnlyOnCharacterBoundaries)
{
    // 美达 is C3C0 B4EF; the bytes C0B4 in its middle are another character.
    const CompanyRegistry registry(gbk("北京美达软件有限公司\n"));
    EXPECT_TRUE(registry.query("\xC0\xB4").names.empty());
    EXPECT_TRUE(registry.query("\xC0\xB4\xEF").names.empty());
    EXPECT_EQ(registry.query(gbk("美达")).names.size(), 1u);
    // Junk bytes of a key are ignored; a key of nothing but junk finds nothing.
    EXPECT_EQ(registry.query("\xFF" + gbk("美达")).names.size(), 1u);
    EXPECT_TRUE(registry.query("\xFF").names.empty());
    EXPECT_TRUE(registry.query("").names.empty());
}

TEST(CompanyRegistry, ListsAtMostTwoHundredNamesInFileOrder)
{
    std::string file;
    for (int i = 0; i < 500; ++i) file += gbk("美达") + std::to_string(i) + gbk("有限公司") + "\n";
    const CompanyRegistry registry(file);
    for (const std::string& key : {gbk("美"), gbk("美达")}) {
        const auto matches = registry.query(key, 1000);
        ASSERT_EQ(matches.names.size(), CompanyRegistry::kMaxMatches);
        EXPECT_TRUE(matches.more);
        EXPECT_EQ(matches.names.front(), gbk("美达0有限公司"));
        EXPECT_EQ(matches.names.back(), gbk("美达199有限公司"));
    }
}

}  // namespace
