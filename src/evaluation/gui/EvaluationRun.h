#pragma once
// One evaluation, as the window's background job runs it: rates the name,
// writes the report file (unless the run was cancelled meanwhile) and cuts the
// name into the characters of the tabs.

#include <atomic>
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
    std::vector<std::string> tabCharacters;  // one 2-byte slice per character tab
};

// `cancelled`, when given and set, keeps the report file as it is.
EvaluationOutcome evaluateIntoFile(const EvaluationInputs& inputs, const std::atomic<bool>* cancelled = nullptr);

}  // namespace corvane
