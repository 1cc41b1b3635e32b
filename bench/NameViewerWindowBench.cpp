// The name viewer window on the largest result list: opening it (page
// drop-down filled, page 1 built and loaded in the HTML view) and a page change.
#ifdef CORVANE_BENCH_GUI

#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineView>
#include <filesystem>
#include <string>

#include "gui/ApplicationSetup.h"
#include "platform/GbkConversion.h"
#include "text/TextSlices.h"
#include "tools/gui/NameListView.h"
#include "tools/gui/NameViewerWindow.h"

namespace {

// Every ordered triple of 50 characters: 117,600 bodies, 4,704 pages.
const std::string& largestBodies()
{
    static const std::string bodies = [] {
        const std::string text = corvane::utf8ToGbk(
            "美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀");
        std::vector<std::string> c;
        corvane::forEachSlice(text, [&](std::string_view character) { c.emplace_back(character); });
        std::string all;
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = 0; j < c.size(); ++j)
                for (std::size_t k = 0; k < c.size(); ++k)
                    if (i != j && j != k && i != k) all += c[i] + c[j] + c[k] + "\r\n";
        return all;
    }();
    return bodies;
}

corvane::NameViewerSources viewerSources()
{
    static const std::string directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-viewer-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    corvane::NameViewerSources sources;
    sources.directory = directory;
    sources.resultBodies = [] { return largestBodies(); };
    sources.favourites = [] { return corvane::FavouritesList(directory, "bench", "viewer"); };
    return sources;
}

// Runs the event loop until `signal` of `sender` fires (or 60 s pass).
template <typename Sender, typename Signal>
void waitFor(Sender* sender, Signal signal)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&loop] { loop.quit(); });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The HTML engine starts once per process; the program pays that at its first HTML window.
void startHtmlEngine()
{
    static bool started = [] {
        corvane::NameListView view;
        view.resize(400, 300);
        view.show();
        view.setHtml(QStringLiteral("<p>x</p>"));
        waitFor(&view, &QWebEngineView::loadFinished);
        return true;
    }();
    (void)started;
}

}  // namespace

// From the button to page 1 on screen: the window, 4,704 drop-down entries, the
// page built on the worker and loaded in the view. `built_ms`: until the build
// is back and the drop-down filled.
static void BM_NameViewerOpen(benchmark::State& state)
{
    benchApplication();
    startHtmlEngine();
    const corvane::NameViewerSources sources = viewerSources();
    double builtMs = 0;
    int entries = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        corvane::NameViewerWindow window(sources);
        window.resize(1000, 700);
        window.show();
        QObject::connect(&window, &corvane::NameViewerWindow::namePageShown, &window,
                         [&] { builtMs += static_cast<double>(clock.nsecsElapsed()) / 1e6; });
        window.start();
        waitFor(window.namesView(), &QWebEngineView::loadFinished);
        entries = window.pageChoice()->count();
        state.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["built_ms"] = builtMs / static_cast<double>(state.iterations());
    state.counters["entries"] = entries;
}
BENCHMARK(BM_NameViewerOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// "下一页" to the next page on screen; `built_ms` until the build is back.
static void BM_NameViewerPageChange(benchmark::State& state)
{
    benchApplication();
    startHtmlEngine();
    corvane::NameViewerWindow window(viewerSources());
    window.resize(1000, 700);
    window.show();
    window.start();
    waitFor(window.namesView(), &QWebEngineView::loadFinished);
    double builtMs = 0;
    QElapsedTimer clock;
    QObject::connect(&window, &corvane::NameViewerWindow::namePageShown, &window,
                     [&] { builtMs += static_cast<double>(clock.nsecsElapsed()) / 1e6; });
    for (auto _ : state) {
        clock.start();
        window.nextButton()->click();
        waitFor(window.namesView(), &QWebEngineView::loadFinished);
    }
    state.counters["built_ms"] = builtMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NameViewerPageChange)->Unit(benchmark::kMillisecond)->Iterations(20);

#endif  // CORVANE_BENCH_GUI
