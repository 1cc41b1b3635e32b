#pragma once
// One evaluation on a worker thread: rates the name, writes the report file and
// hands the outcome to the window's thread. A window abandons its run when it
// closes or starts the next one; from then on the worker touches nothing of it.
// The run owns its worker and joins it when destroyed, so no worker outlives
// the window that keeps the run.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// What one worker shares with its window.
class EvaluationRun {
public:
    explicit EvaluationRun(QObject* receiver) : m_receiver(receiver) {}
    // Abandons the run and waits for its worker.
    ~EvaluationRun();
    EvaluationRun(const EvaluationRun&) = delete;
    EvaluationRun& operator=(const EvaluationRun&) = delete;

    // Starts the worker for `inputs`; `finished` runs on the receiver's thread
    // with the outcome, unless the run was abandoned first. Once per run.
    void start(EvaluationInputs inputs, std::function<void(const EvaluationOutcome&)> finished);

    // Window thread. Once it returns, no outcome of this run reaches the receiver.
    void abandon();
    bool abandoned() const;
    // The worker has ended (its thread is about to, or has).
    bool done() const { return m_done; }

    // Worker thread: queues `handOver` to the receiver's thread unless abandoned.
    void deliver(std::function<void()> handOver);

private:
    mutable std::mutex m_mutex;
    QObject* m_receiver;
    std::atomic<bool> m_done{false};
    std::thread m_worker;
};

// The pure part of a run: evaluate, write the report (unless abandoned), cut
// the name into the characters of the tabs.
EvaluationOutcome evaluateIntoFile(const EvaluationInputs& inputs, const EvaluationRun* run);

// Workers still running, abandoned or not.
int runningEvaluationCount();

}  // namespace corvane
