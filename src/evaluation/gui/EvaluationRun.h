#pragma once
// One evaluation, as the window's background job runs it: rates the name and
// cuts it into the characters of the tabs. The report file is written by the
// window when it takes the outcome, so a run it abandoned never touches it.

#include <string>
#include <vector>

#include "evaluation/EvaluationReport.h"

namespace corvane {

struct EvaluationInputs {
    std::string prefix;
    std::string body;
    std::string suffix;
    bool wholeName = true;
    std::string reportPath;  // "temp.htm" in the program's data folder
    std::string sourceHtml;  // the classics source of the body, or empty
};

struct EvaluationOutcome {
    std::string cleanedPrefix;
    std::string cleanedBody;
    std::string cleanedSuffix;
    std::string reportPath;
    std::string reportPage;  // GBK HTML, for reportPath
    std::vector<std::string> tabCharacters;  // one 2-byte slice per character tab
};

EvaluationOutcome evaluateForWindow(const EvaluationInputs& inputs);

// Writes the outcome's report page to its path; failures stay silent (the view
// then shows what it finds).
void writeReportFile(const EvaluationOutcome& outcome);

}  // namespace corvane
