#pragma once
// Drives a generation run from the main window: the Generate click, the mode
// dispatch, the combination window, and a worker thread whose progress, rows
// and questions come back to the window's thread in order. Rows arrive in
// batches; questions are asked on the window's thread while the worker waits.

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "generation/GenerationRun.h"
#include "shell/MainWindowControls.h"

namespace corvane {

class MainWindow;
class ResultListModel;

class GenerationController : public QObject {
    Q_OBJECT
public:
    // `window` parents the questions and the combination window; `directory`
    // is the program data directory that holds the combination archive.
    GenerationController(const MainWindowControls& controls, std::string directory, QWidget* window);
    ~GenerationController() override;

    ResultListModel* model() const { return m_model; }
    // The list-wide texts of the last run: every body, every full name, each followed by CR LF.
    const std::string& resultBodies() const { return m_resultBodies; }
    const std::string& listNames() const { return m_listNames; }
    bool isRunning() const { return m_running; }

    // The Generate button's click.
    void startGeneration();
    // Stops a running worker at once (closing the window); nothing of the run is kept.
    void stop();

    // A fixed seed and pools, for reproducible runs in tests.
    void setSeed(std::uint64_t seed) { m_seed = seed; }
    void setPools(const GeneratorPools& pools) { m_pools = &pools; }

signals:
    // The run has ended and the window shows its result.
    void runFinished();

private:
    struct Update;
    class WorkerFrontEnd;

    GenerationRequest readRequest(GenerationMode mode) const;
    GenerationMode selectedMode() const;
    void openCombinationWindow();
    void startRun(GenerationRequest request, std::vector<std::string> comboChars);

    // Worker side.
    void post(Update&& update);
    // Rows and progress go into the last pending batch while there is one.
    template <typename Change>
    void postToBatch(Change&& change);
    void scheduleApply();
    bool askFromWorker(const std::string& question);
    // Window side.
    void applyUpdates();
    void apply(Update& update);
    void answerQuestion();

    MainWindowControls m_controls;
    std::string m_directory;
    QWidget* m_window;
    ResultListModel* m_model;
    std::string m_resultBodies;
    std::string m_listNames;
    bool m_running = false;
    std::optional<std::uint64_t> m_seed;
    const GeneratorPools* m_pools;

    std::thread m_worker;
    std::atomic<bool> m_cancel{false};

    std::mutex m_updateMutex;
    std::vector<Update> m_updates;
    bool m_flushPosted = false;

    std::mutex m_questionMutex;
    std::condition_variable m_questionAnswered;
    std::string m_question;
    std::optional<bool> m_answer;
};

// Creates the controller of a main window: Generate runs it, the result list
// shows its model, closing the window stops its worker.
GenerationController* attachGenerationRun(MainWindow& window);
// The controller attached to the window, or null.
GenerationController* generationControllerOf(const MainWindow& window);

}  // namespace corvane
