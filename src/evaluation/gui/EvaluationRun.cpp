#include "evaluation/gui/EvaluationRun.h"

#include <filesystem>
#include <fstream>

#include "text/TextSlices.h"

namespace corvane {
void writeReportFile(const EvaluationOutcome& outcome)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(outcome.reportPath).parent_path(), ignored);
    std::ofstream file(outcome.reportPath, std::ios::binary | std::ios::trunc);
    file.write(outcome.reportPage.data(), static_cast<std::streamsize>(outcome.reportPage.size()));
}

EvaluationOutcome evaluateForWindow(const EvaluationInputs& inputs)
{
    EvaluationReport report = evaluateName(inputs.prefix, inputs.body, inputs.suffix, inputs.wholeName, inputs.sourceHtml);
    EvaluationOutcome outcome;
    outcome.reportPath = inputs.reportPath;
    outcome.reportPage = std::move(report.page);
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
