#pragma once
// One evaluation on a worker thread: rates the name, writes the report file and
// hands the outcome to the window's thread. A window abandons its run when it
// closes or starts the next one; from then on the worker touches nothing of it.

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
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
};

struct EvaluationOutcome {
    std::string cleanedPrefix;
    std::string cleanedBody;
    std::string cleanedSuffix;
    std::string reportPath;
    std::vector<std::string> tabCharacters;  // one 2-byte slice per character tab
};

// What one worker shares with its window.
class EvaluationRun {
public:
    explicit EvaluationRun(QObject* receiver) : m_receiver(receiver) {}

    // Window thread. Once it returns, no outcome of this run reaches the receiver.
    void abandon();
    bool abandoned() const;

    // Worker thread: queues `handOver` to the receiver's thread unless abandoned.
    void deliver(std::function<void()> handOver);

private:
    mutable std::mutex m_mutex;
    QObject* m_receiver;
};

// Starts a worker for `inputs`; `finished` runs on the receiver's thread with
// the outcome, unless the run was abandoned first.
void startEvaluationRun(const std::shared_ptr<EvaluationRun>& run, EvaluationInputs inputs,
                        std::function<void(const EvaluationOutcome&)> finished);

// The pure part of a run: evaluate, write the report (unless abandoned), cut
// the name into the characters of the tabs.
EvaluationOutcome evaluateIntoFile(const EvaluationInputs& inputs, const EvaluationRun* run);

// Workers still running, abandoned or not.
int runningEvaluationCount();

}  // namespace corvane
