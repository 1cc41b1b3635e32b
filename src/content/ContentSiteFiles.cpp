#include "content/ContentSiteFiles.h"

#include <mutex>

#include "content/ContentRoutes.h"
#include "platform/FileAccess.h"
#include "content/PostgresRegistry.h"
#include "shell/ProductInfo.h"

namespace corvane {
namespace {

constexpr std::size_t kVersionFileLimit = 16 * 1024 * 1024;

// Never destroyed: a service may still answer while the program's statics go.
std::mutex& filesMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}
ContentSiteFiles& files()
{
    static auto* current = new ContentSiteFiles;
    return *current;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit)
{
    FileReadResult read = readFileUpTo(path, limit);
    if (read.state != FileReadState::Read) return std::nullopt;
    return std::move(read.bytes);
}

void setContentSiteFiles(ContentSiteFiles newFiles)
{
    std::lock_guard<std::mutex> lock(filesMutex());
    if (newFiles.registryFile != files().registryFile) contentRegistry().load(newFiles.registryFile);
    files() = std::move(newFiles);
}

BackgroundRegistry& contentRegistry()
{
    // Never destroyed, like the files: its loading thread may outlive main.
    static auto* registry = [] {
        auto* made = new BackgroundRegistry;
        // A database registry answers at once; the duplicate page says "loading"
        // only until the first attempt to reach the database has ended.
        made->setDatabaseOpener([](const std::string& address) {
            auto database = std::make_shared<PostgresRegistry>(address);
            database->waitForFirstAttempt(std::chrono::seconds(5));
            RegistryLoadResult result;
            result.elsewhere = std::move(database);
            return result;
        });
        return made;
    }();
    return *registry;
}

ContentSiteFiles contentSiteFiles()
{
    std::lock_guard<std::mutex> lock(filesMutex());
    return files();
}

std::string builtInVersionFile()
{
    return "[" + std::string(ProductName) + "]\r\n" +
           "最新版本号=" + std::string(ProductVersion) + "\r\n" +
           "最新版下载地址=\r\n"
           "强制升级的版本号=\r\n"
           "kang=\r\n";
}

std::optional<std::string> currentVersionFile()
{
    std::string path = contentSiteFiles().versionFile;
    if (path.empty()) {
        static const std::string* builtIn = new std::string(builtInVersionFile());
        return *builtIn;
    }
    return readRegularFile(path, kVersionFileLimit);
}

ContentAnswer versionFileAnswer(const ContentRequest&)
{
    std::optional<std::string> file = currentVersionFile();
    if (!file) return notFoundAnswer();
    ContentAnswer answer;
    answer.contentType = "text/plain; charset=gb2312";
    answer.body = std::move(*file);
    return answer;
}

}  // namespace corvane
