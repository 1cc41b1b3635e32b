// corvane serve: runs the content service alone (for a team on a LAN) until
// SIGINT or SIGTERM.

#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <future>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <thread>

#include "cli/CommandLine.h"
#include "cli/WholeNumber.h"
#include "content/BackgroundRegistry.h"
#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "text/ControlCharacters.h"

namespace corvane::cli {
namespace {

// What became of the registry named with --registry, on stderr.
void tellRegistry(Invocation& invocation, const RegistryState& registry)
{
    if (registry.phase == RegistryPhase::Loaded) {
        invocation.note(registry.registry->summaryText());
    } else if (registry.phase == RegistryPhase::Refused) {
        invocation.note("没有载入公司名录 " + invocation.value("--registry") + "：" + registry.refusal);
    }
}

// A regular file that can be read now; a FIFO or device is refused without
// waiting on it.
bool isReadableFile(const std::string& path)
{
    return readRegularFile(path, std::numeric_limits<std::size_t>::max()).has_value();
}

// A host name or numeric address to listen on: letters, digits, ".", "-" and
// ":" (an IPv6 address, brackets allowed); anything else would only end up
// in the printed address.
bool readHost(std::string text, std::string& host)
{
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    if (text.empty() || text.size() > 253) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    host = text;
    return true;
}

// Every slow or idle client holds a file descriptor: take all the process may have.
void allowManyConnections()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// Stops the service; a connection that will not let go within the second is
// left to the end of the process.
void stopWithinASecond(ContentService& service)
{
    std::promise<void> stopped;
    std::future<void> done = stopped.get_future();
    std::thread stopper([&service, &stopped] {
        service.stop();
        stopped.set_value();
    });
    if (done.wait_for(std::chrono::milliseconds(700)) != std::future_status::ready) {
        // Ends the process where it stands: no destructor runs, so the stopper
        // and the serving threads never see anything torn down under them.
        std::fflush(nullptr);
        std::cout.flush();
        std::_Exit(0);
    }
    stopper.join();
}

int runServe(Invocation& invocation)
{
    if (!invocation.arguments().empty()) return invocation.usageError("serve takes no arguments");
    ContentServiceOptions options;
    if (!readHost(invocation.rawValue("--host", "127.0.0.1"), options.host))
        return invocation.usageError("--host needs a host name or IP address");
    auto port = readWholeNumber(invocation.rawValue("--port", "0"), 65535);
    if (!port) return invocation.usageError("--port needs a number 0-65535");
    options.port = static_cast<int>(*port);
    ContentSiteFiles files{invocation.rawValue("--version-file"), invocation.rawValue("--registry")};
    if (!files.versionFile.empty() && !isReadableFile(files.versionFile))
        return invocation.usageError("cannot read " + escapeControlCharacters(files.versionFile) + " (not a readable file)");
    if (invocation.flag("--log")) options.logLine = [](const std::string& line) { std::cerr << line << std::endl; };
    options.buildPagesAtStart = true;  // stopped in order below, before the process ends
    allowManyConnections();

    // The serving threads and the registry's loading thread inherit the blocked
    // signals; only the waits below see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    setContentSiteFiles(files);  // starts loading the registry

    ContentService service(options);
    std::string error;
    if (!service.start(&error)) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return invocation.usageError(escapeControlCharacters(error));
    }
    invocation.printLine(service.baseUrl());
    // The registry loads in the background (set above); what came of it is told
    // once it is known, while the stop signals are watched.
    bool told = files.registryFile.empty();
    if (!told) invocation.note("正在载入公司名录 " + invocation.value("--registry"));
    const timespec noWait{0, 0};
    bool stopping = false;
    while (!told && !stopping) {
        const RegistryState registry = contentRegistry().waitUntilSettled(std::chrono::milliseconds(100));
        if (registry.phase != RegistryPhase::Loading) {
            tellRegistry(invocation, registry);
            told = true;
        }
        stopping = sigtimedwait(&stopSignals, nullptr, &noWait) > 0;
    }
    int received = 0;
    if (!stopping) sigwait(&stopSignals, &received);
    stopWithinASecond(service);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return 0;
}

const bool registered = registerCommand(
    {"serve", "corvane serve [--host 127.0.0.1] [--port N] [--registry FILE|postgresql://…] [--version-file FILE] [--log]",
     "run the content service (version file and pages) until Ctrl+C", {"--host", "--port", "--registry", "--version-file"}, {"--log"},
     runServe, {}, {"--registry", "--version-file"}});

}  // namespace
}  // namespace corvane::cli
