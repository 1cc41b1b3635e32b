#include "evaluation/gui/EvaluationRun.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "text/TextSlices.h"

namespace corvane {
namespace {

// Two windows' workers never write the report at once.
std::mutex g_reportFileMutex;

void writeReportFile(const std::string& path, const std::string& page, const std::atomic<bool>* cancelled)
{
    std::lock_guard<std::mutex> lock(g_reportFileMutex);
    if (cancelled && cancelled->load()) return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Failures stay silent: the view then shows what it finds.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(page.data(), static_cast<std::streamsize>(page.size()));
}

}  // namespace

EvaluationOutcome evaluateIntoFile(const EvaluationInputs& inputs, const std::atomic<bool>* cancelled)
{
    EvaluationReport report = evaluateName(inputs.prefix, inputs.body, inputs.suffix, inputs.wholeName, inputs.sourceHtml);
    writeReportFile(inputs.reportPath, report.page, cancelled);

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

}  // namespace corvane
