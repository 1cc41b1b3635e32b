#ifdef CORVANE_BENCH_GUI

#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <memory>

#include "app/ProgramWiring.h"
#include "content/ContentService.h"
#include "gui/ApplicationSetup.h"
#include "online/gui/StartUpProbe.h"
#include "shell/TemporaryHome.h"
#include "shell/SettingsStore.h"
#include "shell/gui/MainWindow.h"

namespace {

// From constructing the main window to the window shown and the first pass of
// the event loop over its start-up tasks (content service started, probe
// running on its worker): what a start costs before the user can type. The
// built-in service is stopped between iterations, so every start pays for it.
// Counters with the probe: "decided_ms", when it has chosen line 1 (the built-in
// service); "longest_event_pass_ms", per start the longest the window's event
// loop was busy while the probe ran (the window never waits for the probe).
void BM_StartUp_MainWindowShown(benchmark::State& state)
{
    benchApplication();
    const bool probe = state.range(0) != 0;
    corvane::testing::TemporaryHome home;
    double decidedMilliseconds = 0;
    double longestEventPassSum = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // A start reads its settings once, before the window.
        corvane::SettingsStore settings;
        auto window = std::make_unique<corvane::MainWindow>(settings);
        corvane::attachMainWindowParts(*window, {probe});
        window->show();
        QCoreApplication::processEvents();  // exposes the window and runs the start-up tasks
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        if (probe) {
            double longestEventPassMilliseconds = 0;
            for (;;) {
                auto* started = corvane::startUpProbeOf(*window);
                if ((started && started->isDecided()) || clock.elapsed() > 10000) break;
                QElapsedTimer pass;
                pass.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                longestEventPassMilliseconds =
                    std::max(longestEventPassMilliseconds, static_cast<double>(pass.nsecsElapsed()) / 1e6);
                QThread::msleep(1);
            }
            decidedMilliseconds += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            longestEventPassSum += longestEventPassMilliseconds;
        }
        window.reset();
        corvane::stopLocalContentService();
        // The same state for both variants before the next start: nothing left to delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (probe) {
        state.counters["decided_ms"] = decidedMilliseconds / static_cast<double>(state.iterations());
        state.counters["longest_event_pass_ms"] = longestEventPassSum / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_StartUp_MainWindowShown)->ArgName("probe")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#endif  // CORVANE_BENCH_GUI
