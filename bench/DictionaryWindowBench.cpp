// The dictionary window's index pages as a user meets them: each page loaded
// in the window's web view from the program's own content service running in
// this process, until the view reports loadFinished. Every load reaches the
// service (`requests` counts them), so the figure holds page building,
// transfer, compression and rendering.
#ifdef CORVANE_BENCH_GUI

#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <map>
#include <mutex>
#include <string>

#include "content/ContentService.h"
#include "online/ContentBase.h"
#include "online/gui/DictionaryWindow.h"

namespace {

std::mutex g_requestsMutex;
std::map<std::string, int> g_requests;  // log line ("GET /path 200") -> how often

int requestsOf(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_requestsMutex);
    return g_requests["GET /" + path + " 200"];
}

// One service for the whole run, counting the requests it answers.
corvane::ContentService& dictionaryService()
{
    static corvane::ContentService* service = [] {
        corvane::ContentServiceOptions options;
        options.logLine = [](const std::string& line) {
            std::lock_guard<std::mutex> lock(g_requestsMutex);
            ++g_requests[line];
        };
        auto* started = new corvane::ContentService(options);
        if (!started->start()) std::abort();
        return started;
    }();
    return *service;
}

// The window the program opens from the toolbar, at the size of a maximised window here.
corvane::DictionaryWindow& dictionaryWindow()
{
    static corvane::DictionaryWindow* window = [] {
        benchApplication();
        corvane::setContentBase(dictionaryService().baseUrl());
        auto* opened = new corvane::DictionaryWindow;
        opened->resize(1280, 800);
        opened->show();
        return opened;
    }();
    return *window;
}

// Loads `url` in the view and runs the event loop until it has finished (or 60 s pass).
bool loadAndWait(QWebEngineView* view, const QUrl& url)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool finished) {
        ok = finished;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    view->load(url);
    loop.exec();
    return ok;
}

void BM_DictionaryIndexInWindow(benchmark::State& state, const char* path)
{
    corvane::DictionaryWindow& window = dictionaryWindow();
    const QUrl url(QString::fromStdString(dictionaryService().baseUrl() + path));
    const std::string other = std::string(path).starts_with("P20111229/html3/") ? "P20111229/html2/" : "P20111229/html3/13280.html";
    const QUrl elsewhere(QString::fromStdString(dictionaryService().baseUrl() + other));
    // The first load starts the HTML engine and builds the page once; the program pays that once per run.
    if (!loadAndWait(window.view(), url)) {
        state.SkipWithError("the page did not load");
        return;
    }
    const int before = requestsOf(path);
    for (auto _ : state) {
        state.PauseTiming();
        loadAndWait(window.view(), elsewhere);  // a real navigation each time, never the same document again
        state.ResumeTiming();
        if (!loadAndWait(window.view(), url)) {
            state.SkipWithError("the page did not load");
            break;
        }
    }
    state.counters["requests"] =
        static_cast<double>(requestsOf(path) - before) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_DictionaryIndexInWindow, pinyin_start, "P20111229/html2/")
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_DictionaryIndexInWindow, radical_start, "P20111229/html/")
    ->Unit(benchmark::kMillisecond)->Iterations(5);
// Character pages with every section (王, 乐) and a rare character with fewer (丂).
BENCHMARK_CAPTURE(BM_DictionaryIndexInWindow, character_wang, "P20111229/html3/13280.html")
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_DictionaryIndexInWindow, character_le, "P20111229/html3/19986.html")
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_DictionaryIndexInWindow, character_kao, "P20111229/html3/19149.html")
    ->Unit(benchmark::kMillisecond)->Iterations(5);
// The largest pages behind them: the initial Y and the radical 水.
BENCHMARK_CAPTURE(BM_DictionaryIndexInWindow, pinyin_y, "P20111229/html2/py-y.html")
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_DictionaryIndexInWindow, radical_85, "P20111229/html/r85.html")
    ->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

#endif  // CORVANE_BENCH_GUI
