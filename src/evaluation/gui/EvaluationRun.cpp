#include "evaluation/gui/EvaluationRun.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "text/TextSlices.h"

namespace corvane {
namespace {

std::atomic<int> g_runningWorkers{0};
// Two windows' workers, or an abandoned one and its successor, never write the report at once.
std::mutex g_reportFileMutex;

void writeReportFile(const std::string& path, const std::string& page, const EvaluationRun* run)
{
    std::lock_guard<std::mutex> lock(g_reportFileMutex);
    if (run && run->abandoned()) return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Failures stay silent: the view then shows what it finds.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(page.data(), static_cast<std::streamsize>(page.size()));
}

}  // namespace

EvaluationRun::~EvaluationRun()
{
    abandon();
    if (m_worker.joinable()) m_worker.join();
}

void EvaluationRun::start(EvaluationInputs inputs, std::function<void(const EvaluationOutcome&)> finished)
{
    ++g_runningWorkers;
    m_worker = std::thread([this, inputs = std::move(inputs), finished = std::move(finished)]() mutable {
        auto outcome = std::make_shared<EvaluationOutcome>(evaluateIntoFile(inputs, this));
        deliver([outcome, finished = std::move(finished)] { finished(*outcome); });
        m_done = true;
        --g_runningWorkers;
    });
}

void EvaluationRun::abandon()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = nullptr;
}

bool EvaluationRun::abandoned() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_receiver == nullptr;
}

void EvaluationRun::deliver(std::function<void()> handOver)
{
    // Holding the lock keeps the receiver alive while the call is queued: its
    // destructor abandons the run first. A queued call to an object that is
    // destroyed later is dropped by Qt.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_receiver) QMetaObject::invokeMethod(m_receiver, std::move(handOver), Qt::QueuedConnection);
}

EvaluationOutcome evaluateIntoFile(const EvaluationInputs& inputs, const EvaluationRun* run)
{
    EvaluationReport report = evaluateName(inputs.prefix, inputs.body, inputs.suffix, inputs.wholeName, inputs.sourceHtml);
    writeReportFile(inputs.reportPath, report.page, run);

    EvaluationOutcome outcome;
    outcome.reportPath = inputs.reportPath;
    const std::string shownName = inputs.wholeName
                                      ? report.cleanedPrefix + report.cleanedBody + report.cleanedSuffix
                                      : report.cleanedBody;
    const std::string tabName = cleanNameInput(shownName);
    outcome.tabCharacters.reserve(sliceCount(tabName));
    forEachSlice(tabName, [&](std::string_view slice) { outcome.tabCharacters.emplace_back(slice); });
    outcome.cleanedPrefix = std::move(report.cleanedPrefix);
    outcome.cleanedBody = std::move(report.cleanedBody);
    outcome.cleanedSuffix = std::move(report.cleanedSuffix);
    return outcome;
}

int runningEvaluationCount() { return g_runningWorkers.load(); }

}  // namespace corvane
