#pragma once
// Drives a generation run for the window that owns the inputs: the mode
// dispatch, the combination window, and a background job whose progress, rows
// and questions come back to the window's thread in order, by queued signals.
// Rows arrive in batches; questions are asked on the window's thread while the
// worker waits.
//
// The controller knows no window's controls: it reports what happens through
// its signals, and the window that owns the buttons decides what they show.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "generation/GenerationRun.h"
#include "generation/gui/CombinationWindow.h"

class QMessageBox;
class QWidget;

namespace corvane {

class BackgroundJob;
class JobContext;
class ResultListModel;

class GenerationController : public QObject {
    Q_OBJECT
public:
    // `window` parents the questions and the combination window; `directory`
    // is the program data directory that holds the combination archive.
    GenerationController(std::string directory, QWidget* window);
    ~GenerationController() override;

    ResultListModel* model() const { return m_model; }
    // The list-wide texts of the last run: every body, every full name, each followed by CR LF.
    const std::string& resultBodies() const { return m_resultBodies; }
    const std::string& listNames() const { return m_listNames; }
    bool isRunning() const { return m_running; }
    // The classics source of a body of the last run, or none.
    std::optional<ClassicSource> classicSourceOf(const std::string& body) const
    {
        auto found = m_classicSources.find(body);
        return found == m_classicSources.end() ? std::nullopt : std::optional<ClassicSource>(found->second);
    }
    // The combination window while it is open, else null.
    CombinationWindow* combinationWindow() const { return m_combinationWindow; }

    // The Generate button's click, with the window's inputs.
    void startGeneration(const GenerationRequest& request);
    // Stops a running worker at once (closing the window); nothing of the run is kept.
    void stop();

    // Where the window's inputs are read when no request is handed over (the
    // rebuild, the result list's menu). Without one, the inputs are empty.
    void setInputReader(std::function<GenerationRequest()> reader) { m_inputReader = std::move(reader); }
    GenerationRequest currentInputs() const;
    // Replaces the list with the rows of `bodies` (the filter's result) on the
    // worker, with the region prefix and industry suffix as the boxes hold them
    // now. Only Generate waits meanwhile; the list stays usable. Refused (false)
    // while a run or rebuild is going.
    bool rebuildResultList(std::vector<std::string> bodies);

    // A fixed seed and pools, for reproducible runs in tests.
    void setSeed(std::uint64_t seed) { m_seed = seed; }
    void setPools(const GeneratorPools& pools) { m_pools = &pools; }

signals:
    // The owner's name is incomplete and the user chose not to go on.
    void ownerNameWanted();
    // The combination window opened (true) or closed (false).
    void combinationWindowShown(bool shown);
    void runStarted();
    // A rebuild has emptied the list and its texts; rows follow, then runFinished.
    void rebuildStarted();
    void fixedCharactersCleaned(const QStringList& texts);
    void regionPrefixCleaned(const QString& text);
    void industrySuffixCleaned(const QString& text);
    // The list was emptied for the run's rows.
    void listReset();
    // The list and its texts were emptied (by a run, a rebuild or Generate): whatever works on them must wait.
    void listEmptied();
    void progressChanged(int position);
    void captionChanged(const QString& caption);
    void statusChanged(const QString& text);
    // The run or rebuild has ended (also after a failure) and its result is complete.
    void runFinished();

private:
    struct Update;
    class WorkerFrontEnd;

    // Empties the list and its texts together and says so.
    void emptyList();
    void openCombinationWindow(const GenerationRequest& request);
    void startRun(GenerationRequest request, std::vector<std::string> comboChars);
    void startWorker(std::function<void(JobContext&)> work);
    void runOnWorker(JobContext& context, const GenerationRequest& request,
                     const std::vector<std::string>& characters, std::uint64_t seed, const GeneratorPools& pools);
    void rebuildOnWorker(JobContext& context, const GenerationRequest& request,
                         const std::vector<std::string>& bodies, const GeneratorPools& pools,
                         const std::unordered_map<std::string, ClassicSource>& sources);

    // Worker side: waits for the window's answer, or for the run's end.
    bool askFromWorker(JobContext& context, const std::string& question);
    // Window side.
    void apply(Update& update);
    void answerQuestion(const std::string& question);
    void takeAnswer(bool yes);
    void wakeAskingWorker();

    std::string m_directory;
    QWidget* m_window;
    ResultListModel* m_model;
    QPointer<CombinationWindow> m_combinationWindow;
    std::string m_resultBodies;
    std::string m_listNames;
    // The sources of the last run's classics rows, kept for the rebuild after filtering.
    std::unordered_map<std::string, ClassicSource> m_classicSources;
    bool m_running = false;
    bool m_stopped = false;
    std::optional<std::uint64_t> m_seed;
    const GeneratorPools* m_pools;
    std::function<GenerationRequest()> m_inputReader;

    BackgroundJob* m_job;
    QPointer<QMessageBox> m_questionBox;

    // The worker's question waits here for the answer (or the run's cancel flag).
    std::mutex m_questionMutex;
    std::condition_variable m_questionAnswered;
    std::optional<bool> m_answer;
};

}  // namespace corvane
