#include "content/BackgroundRegistry.h"

#include <exception>
#include <system_error>

namespace corvane {

namespace {

BackgroundRegistry::Loader orTheFileLoader(BackgroundRegistry::Loader loader)
{
    if (loader) return loader;
    return [](const std::filesystem::path& file) { return loadCompanyRegistry(file); };
}

}  // namespace

BackgroundRegistry::BackgroundRegistry(Loader loader) : m_loader(orTheFileLoader(std::move(loader))) {}

BackgroundRegistry::~BackgroundRegistry()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void BackgroundRegistry::load(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_requested;
        // The old registry goes now, so a load never holds two at once.
        m_state = RegistryState{};
        m_state.path = path;
        if (path.empty()) {
            m_taken = m_requested;
        } else {
            m_state.phase = RegistryPhase::Loading;
            if (!m_worker.joinable()) {
                try {
                    m_worker = std::thread([this] { work(); });
                } catch (const std::system_error&) {
                    m_state.phase = RegistryPhase::Refused;
                    m_state.refusal = "无法在后台载入公司名录";
                    m_taken = m_requested;
                }
            }
        }
    }
    m_changed.notify_all();
}

void BackgroundRegistry::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || m_taken != m_requested; });
        if (m_stopping) return;
        m_taken = m_requested;
        const std::uint64_t load = m_taken;
        const std::string path = m_state.path;
        const Loader loader = m_loader;
        const DatabaseOpener opener = m_databaseOpener;
        lock.unlock();
        RegistryLoadResult result;
        try {
            if (!isRegistryDatabaseAddress(path)) result = loader(path);
            else if (opener) result = opener(path);
            else result.error = "这里不能使用数据库中的公司名录";
        } catch (const std::exception&) {
            result.error = "载入公司名录时出错";
        }
        lock.lock();
        if (load != m_requested) continue;  // another file was named meanwhile
        if (result.registry || result.elsewhere) {
            m_state.phase = RegistryPhase::Loaded;
            if (result.registry) m_state.registry = std::move(result.registry);
            else m_state.registry = std::move(result.elsewhere);
        } else {
            m_state.phase = RegistryPhase::Refused;
            m_state.refusal = std::move(result.error);
        }
        m_changed.notify_all();
    }
}

RegistryState BackgroundRegistry::current() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

RegistryState BackgroundRegistry::waitUntilSettled(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, limit, [this] { return m_state.phase != RegistryPhase::Loading; });
    return m_state;
}

void BackgroundRegistry::setDatabaseOpener(DatabaseOpener opener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_databaseOpener = std::move(opener);
}

void BackgroundRegistry::setLoader(Loader loader)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loader = orTheFileLoader(std::move(loader));
}

}  // namespace corvane
