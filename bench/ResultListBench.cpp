/*
 * Google Benchmark cases, compiled only when CORVANE_BENCH_GUI is defined, that time the result
 * list's model and a QTableView fed with the rows of one large generation run. largestRunRows
 * drives a combination run through a front end that only collects rows. Each case then appends
 * those rows in batches, rebuilds them after the text filter, or re-sorts them by a header column.
 * Row generation and other setup stay outside the timed loop or inside PauseTiming sections.
 */
#ifdef CORVANE_BENCH_GUI

#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <fstream>
#include <string>
#include <vector>

#include "generation/CombinationMode.h"
#include "generation/FilterConditions.h"
#include "generation/ResultListActions.h"
#include "generation/gui/ResultListModel.h"
#include "gui/ApplicationSetup.h"

namespace {

// A front end that declines every question the run asks and keeps each delivered row, in delivery
// order, for the caller to take.
class CollectingFrontEnd : public corvane::RunFrontEnd {
public:
    bool ask(const std::string&) override { return false; }
    void rowAdded(corvane::CandidateName&& row) override { rows.push_back(std::move(row)); }
    std::vector<corvane::CandidateName> rows;
};

// The rows of the largest combination run: 50 characters, three-character bodies.
std::vector<corvane::CandidateName> largestRunRows()
{
    // 美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀
    const std::string text =
        "\xC3\xC0\xB4\xEF\xCD\xFE\xBD\xF0\xD3\xFE\xBC\xCE\xD0\xC5\xBF\xB5\xCB\xBC\xEA\xC9\xBB\xAA\xBA\xEA\xB2\xFD\xCC\xA9"
        "\xD2\xDA\xD0\xF1\xC8\xF0\xB7\xE1\xCA\xA2\xD0\xCB\xC2\xA1\xF6\xCE\xD4\xB4\xBA\xE3\xCD\xA8\xCB\xB3\xB0\xB2\xBA\xCD"
        "\xC6\xBD\xBC\xD1\xBF\xAD\xB5\xCF\xBA\xC0\xC8\xF1\xB3\xDB\xCC\xDA\xB7\xC9\xCF\xE8\xD3\xEE\xBA\xBD\xD0\xC7\xB3\xBD"
        "\xB9\xE2\xC3\xF7\xD1\xF4\xB3\xBF\xEA\xD8\xC0\xCA\xBB\xD4\xD2\xAB";
    corvane::GenerationRequest request;
    request.regionPrefix = "\xCB\xD5\xD6\xDD";
    request.industrySuffix = "\xC8\xED\xBC\xFE\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE";
    request.nameLength = 3;
    CollectingFrontEnd frontEnd;
    corvane::SeededRandom random(1);
    corvane::GenerationRun run(request, frontEnd, random);
    corvane::runCombination(run, corvane::extractComboChars(text).characters);
    return std::move(frontEnd.rows);
}

// Reads the VmRSS line of /proc/self/status. std::stol skips the spaces after the six-character
// prefix and stops at the unit, so "VmRSS:   51200 kB" yields 51200. Returns 0 when the file or
// the line is missing.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

}  // namespace

// 117,600 rows into the list's model, shown in a view, in batches as a run delivers them.
static void BM_ResultListFill(benchmark::State& state)
{
    benchApplication();
    const std::vector<corvane::CandidateName> rows = largestRunRows();
    // With 117,600 rows this gives 58 batches of 2,000 and a last batch of 1,600, cut short by the
    // std::min below.
    const std::size_t batch = 2000;
    double peakMegabytes = 0;
    for (auto _ : state) {
        // The batches are rebuilt in every iteration because the loop below hands each one over
        // with std::move; that copying stays untimed.
        state.PauseTiming();
        long before = residentKilobytes();
        std::vector<std::vector<corvane::CandidateName>> batches;
        for (std::size_t first = 0; first < rows.size(); first += batch)
            batches.emplace_back(rows.begin() + static_cast<long>(first),
                                 rows.begin() + static_cast<long>(std::min(rows.size(), first + batch)));
        {
            QTableView view;
            corvane::ResultListModel model;
            view.setModel(&model);
            corvane::ResultListModel::configureView(view);
            view.resize(900, 600);
            view.show();
            QCoreApplication::processEvents();
            state.ResumeTiming();
            for (auto& part : batches) {
                model.appendRows(std::move(part));
                QCoreApplication::processEvents();
            }
            view.scrollToBottom();
            QCoreApplication::processEvents();
            state.PauseTiming();
            // Read while the view and model are still alive. The counter keeps the largest growth
            // of the three iterations, converted from kilobytes to megabytes by dividing by 1024.
            peakMegabytes = std::max(peakMegabytes, (residentKilobytes() - before) / 1024.0);
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["MB"] = peakMegabytes;
}
BENCHMARK(BM_ResultListFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// The filter's whole road over the largest list: every body through the text page
// with an empty text (all survive, the most rows to rebuild), the rebuild of the
// rows, and the list on screen again; unsorted, or sorted by the full names' pinyin.
static void BM_FilterAndRebuild117600(benchmark::State& state)
{
    const int sortColumn = static_cast<int>(state.range(0));
    benchApplication();
    std::string resultBodies;
    // Every body, the last included, is followed by a CR LF pair. This text is built once, outside
    // the loop, and filtered anew in each iteration.
    for (const corvane::CandidateName& row : largestRunRows()) resultBodies.append(row.body()).append("\r\n");
    corvane::FilterSettings settings;
    settings.activePage = corvane::FilterPage::Text;
    corvane::GenerationRequest request;
    request.regionPrefix = "\xCB\xD5\xD6\xDD";
    request.industrySuffix = "\xC8\xED\xBC\xFE";
    request.nameLength = 3;
    QTableView view;
    corvane::ResultListModel model;
    view.setModel(&model);
    corvane::ResultListModel::configureView(view);
    view.resize(900, 600);
    view.show();
    // Set once before the loop, so each rebuild appends into a view already sorted on this column,
    // or left unsorted for -1.
    view.sortByColumn(sortColumn, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    std::size_t rows = 0;
    for (auto _ : state) {
        // Clearing first keeps rows from piling up across iterations, and the clear is part of the
        // timed work.
        model.clear();
        const std::string survivors = corvane::applyFilter(resultBodies, settings, [](int) {});
        CollectingFrontEnd frontEnd;
        corvane::SeededRandom random(1);
        corvane::GenerationRun run(request, frontEnd, random);
        corvane::rebuildResultList(run, corvane::splitFilteredBodies(survivors));
        // Counted before the move, since the vector's size cannot be relied on after std::move.
        rows = frontEnd.rows.size();
        model.appendRows(std::move(frontEnd.rows));
        view.scrollToTop();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FilterAndRebuild117600)
    ->ArgName("sortColumn")
    ->Arg(-1)
    ->Arg(corvane::FullNameColumn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A click on a header of the largest list until the sorted rows are painted:
// the pinyin of every full name, a column of numbers, and back to the generation
// order by 编号. Each round sorts the other way than the last.
static void BM_ResultListSort117600(benchmark::State& state)
{
    benchApplication();
    const int column = static_cast<int>(state.range(0));
    QTableView view;
    corvane::ResultListModel model;
    view.setModel(&model);
    corvane::ResultListModel::configureView(view);
    view.resize(900, 600);
    view.show();
    model.appendRows(largestRunRows());
    QCoreApplication::processEvents();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        view.sortByColumn(column, order);
        // repaint() paints at once instead of queuing an update, so the painting falls inside the
        // timed round.
        view.viewport()->repaint();
        QCoreApplication::processEvents();
        // With ten iterations, each column is sorted five times ascending and five times
        // descending, starting ascending.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    state.counters["rows"] = static_cast<double>(model.rowCount());
}
BENCHMARK(BM_ResultListSort117600)
    ->ArgName("column")
    ->Arg(corvane::FullNameColumn)
    ->Arg(corvane::SimplifiedTotalColumn)
    ->Arg(corvane::ScoreColumn)
    ->Arg(corvane::RecommendationColumn)
    ->Arg(corvane::RowNumberColumn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

#endif  // CORVANE_BENCH_GUI
