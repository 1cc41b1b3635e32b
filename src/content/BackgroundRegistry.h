#pragma once
// The company registry a content service answers from, loaded on a thread of
// its own: a large file takes seconds to index, and the service must answer
// every page at once meanwhile (the duplicate query says the registry is still
// loading). A query takes the registry it uses as a shared_ptr, so naming
// another file lets the old registry go only when its last query is done.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "content/RegistryFileLoad.h"

namespace corvane {

enum class RegistryPhase {
    None,     // no file named
    Loading,  // being read and indexed
    Loaded,
    Refused,  // the file cannot be a registry; `refusal` says why
};

struct RegistryState {
    RegistryPhase phase = RegistryPhase::None;
    std::string path;                                 // as named: a UTF-8 file-system path or a database address
    std::shared_ptr<const RegistryBackend> registry;  // when Loaded
    std::string refusal;                              // GBK, when Refused
};

class BackgroundRegistry {
public:
    using Loader = std::function<RegistryLoadResult(const std::filesystem::path&)>;

    // `loader` reads and indexes a file (or opens a database); loadCompanyRegistry when empty.
    explicit BackgroundRegistry(Loader loader = {});
    // Waits for a load under way to end.
    ~BackgroundRegistry();
    BackgroundRegistry(const BackgroundRegistry&) = delete;
    BackgroundRegistry& operator=(const BackgroundRegistry&) = delete;

    // Starts loading `path` and returns at once; "" names no registry. The
    // registry loaded before is let go at once (queries holding it keep it).
    // The result of a load overtaken by a newer one is dropped.
    void load(const std::string& path);
    // The state now, never waiting for a load.
    RegistryState current() const;
    // The state once no load is under way, or after `limit`, whichever comes first.
    RegistryState waitUntilSettled(std::chrono::milliseconds limit) const;
    // Replaces the loader for the loads started after (tests slow it down).
    void setLoader(Loader loader);
    // Opens the registry of a database address (isRegistryDatabaseAddress) in
    // place of the loader; without one such an address is refused.
    using DatabaseOpener = std::function<RegistryLoadResult(const std::string& address)>;
    void setDatabaseOpener(DatabaseOpener opener);

private:
    void work();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Loader m_loader;
    DatabaseOpener m_databaseOpener;
    RegistryState m_state;
    std::uint64_t m_requested = 0;  // loads asked for
    std::uint64_t m_taken = 0;      // loads the worker has begun (or that need none)
    bool m_stopping = false;
    std::thread m_worker;           // started with the first load
};

}  // namespace corvane
