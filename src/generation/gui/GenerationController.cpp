#include "generation/gui/GenerationController.h"

#include <QMessageBox>
#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include "generation/AutoModes.h"
#include "generation/ClassicsMode.h"
#include "generation/CombinationMode.h"
#include "generation/ExclusionList.h"
#include "generation/gui/CombinationWindow.h"
#include "generation/GenerationTexts.h"
#include "generation/ResultListActions.h"
#include "generation/gui/ResultListModel.h"
#include "gui/BackgroundJob.h"
#include "gui/MessageBoxes.h"
#include "gui/QtText.h"
#include "platform/GbkConversion.h"
#include "text/MessageTitles.h"

namespace corvane {

// One change for the window, in run order. A batch gathers rows and the latest
// progress, caption and status between two other changes.
struct GenerationController::Update {
    enum class Kind { Starting, FixedCleaned, PrefixCleaned, SuffixCleaned, Reset, Batch, Ended };
    Update() = default;
    explicit Update(Kind what) : kind(what) {}

    Kind kind = Kind::Batch;
    std::vector<CandidateName> rows;
    std::optional<int> position;
    std::optional<std::string> caption;
    std::optional<std::string> status;
    std::array<std::string, 4> fixedChars;
    std::string text;
    std::string resultBodies;
    std::string listNames;
    std::unordered_map<std::string, ClassicSource> classicSources;
    std::string failure;  // why the run broke off, when it did
};

// Lives on the worker thread; turns the run's calls into updates for the
// window, sent as the job's reports. Rows and progress gather in a batch that
// leaves as soon as the window has taken the one before, so a fast run sends
// few large batches and a slow one shows every row at once.
class GenerationController::WorkerFrontEnd : public RunFrontEnd {
public:
    WorkerFrontEnd(GenerationController& controller, JobContext& context)
        : m_controller(controller), m_context(context)
    {
    }
    void setRun(const GenerationRun* run) { m_run = run; }

    void runStarting() override { send(Update(Update::Kind::Starting)); }
    void fixedBoxesCleaned(const std::array<std::string, 4>& fixedChars) override
    {
        Update update(Update::Kind::FixedCleaned);
        update.fixedChars = fixedChars;
        send(std::move(update));
    }
    void regionPrefixCleaned(const std::string& text) override { sendText(Update::Kind::PrefixCleaned, text); }
    void industrySuffixCleaned(const std::string& text) override { sendText(Update::Kind::SuffixCleaned, text); }
    bool ask(const std::string& question) override
    {
        // The window is up to date when it asks.
        sendBatch();
        return m_controller.askFromWorker(m_context, question);
    }
    void listReset() override { send(Update(Update::Kind::Reset)); }
    void progressChanged(int position) override
    {
        m_batch.position = position;
        offerBatch();
    }
    void captionChanged(const std::string& caption) override
    {
        m_batch.caption = caption;
        offerBatch();
    }
    void statusChanged(const std::string& text) override
    {
        m_batch.status = text;
        offerBatch();
    }
    void rowAdded(CandidateName&& row) override
    {
        m_batch.rows.push_back(std::move(row));
        offerBatch();
    }
    void runEnded() override
    {
        Update update(Update::Kind::Ended);
        if (m_run) {
            update.resultBodies = m_run->resultBodies;
            update.listNames = m_run->listNames;
            update.classicSources = m_run->classicSources;
        }
        send(std::move(update));
    }

    // The run broke off: it ends with what it has, and the user hears why.
    void fail(const std::string& what)
    {
        Update update(Update::Kind::Ended);
        update.failure = what.empty() ? std::string("unknown error") : what;
        send(std::move(update));
    }

private:
    // Every other change follows the rows before it.
    void send(Update&& update)
    {
        sendBatch();
        report(std::move(update));
    }
    void sendText(Update::Kind kind, const std::string& text)
    {
        Update update(kind);
        update.text = text;
        send(std::move(update));
    }
    void offerBatch()
    {
        if (m_batchesOnTheWay->load() == 0) sendBatch();
    }
    void sendBatch()
    {
        if (m_batch.rows.empty() && !m_batch.position && !m_batch.caption && !m_batch.status) return;
        report(std::exchange(m_batch, Update{}));
    }
    void report(Update&& update)
    {
        const bool batch = update.kind == Update::Kind::Batch;
        if (batch) ++*m_batchesOnTheWay;
        auto shared = std::make_shared<Update>(std::move(update));
        GenerationController* controller = &m_controller;
        m_context.report([controller, shared, batch, onTheWay = m_batchesOnTheWay] {
            if (batch) --*onTheWay;
            controller->apply(*shared);
        });
    }

    GenerationController& m_controller;
    JobContext& m_context;
    const GenerationRun* m_run = nullptr;
    Update m_batch;
    std::shared_ptr<std::atomic<int>> m_batchesOnTheWay = std::make_shared<std::atomic<int>>(0);
};

GenerationController::GenerationController(std::string directory, QWidget* window)
    : QObject(window), m_directory(std::move(directory)), m_window(window), m_model(new ResultListModel(this)),
      m_pools(&builtInPools()), m_job(new BackgroundJob(this))
{
    m_job->setCancelHook([this] { wakeAskingWorker(); });
}

GenerationController::~GenerationController() { stop(); }

void GenerationController::startGeneration(const GenerationRequest& request)
{
    if (m_running || m_combinationWindow || m_stopped) return;
    if (request.ownerSurname.empty() || request.ownerGivenName.empty()) {
        QPointer<GenerationController> self(this);
        const bool goOn = askQuestion(m_window, generation::kOwnerIncompleteQuestion);
        // The window may have closed while the question was open.
        if (!self || m_stopped) return;
        if (!goOn) {
            emit ownerNameWanted();
            return;
        }
    }
    // The combination window may be cancelled: the list on screen stays until its run empties it.
    if (request.mode == GenerationMode::Combination) {
        openCombinationWindow(request);
        return;
    }
    emptyList();
    startRun(request, {});
}

void GenerationController::emptyList()
{
    m_model->clear();
    m_resultBodies.clear();
    m_listNames.clear();
    emit listEmptied();
}

void GenerationController::openCombinationWindow(const GenerationRequest& request)
{
    if (request.nameLength == 4) {
        emptyList();
        showNotice(m_window, generation::kCombinationLengthMessage);
        return;
    }
    // Modal to the window, but without an event loop of its own: nothing runs
    // inside a click handler while the window is open.
    auto* window = new CombinationWindow(m_directory, m_window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_combinationWindow = window;
    connect(window, &CombinationWindow::runRequested, this,
            [this, request](const std::vector<std::string>& characters) { startRun(request, characters); });
    connect(window, &QObject::destroyed, this, [this] {
        emit combinationWindowShown(false);
        if (m_running) emit runStarted();
    });
    emit combinationWindowShown(true);
    window->open();
}

void GenerationController::startRun(GenerationRequest request, std::vector<std::string> comboChars)
{
    // The user's exclusion list as it stands at this click.
    request.exclusions = readExclusionList(m_directory);
    const std::uint64_t seed = m_seed ? *m_seed : SeededRandom::freshSeed();
    const GeneratorPools* pools = m_pools;
    startWorker([this, request = std::move(request), characters = std::move(comboChars), seed, pools](
                    JobContext& context) { runOnWorker(context, request, characters, seed, *pools); });
}

GenerationRequest GenerationController::currentInputs() const
{
    return m_inputReader ? m_inputReader() : GenerationRequest{};
}

bool GenerationController::rebuildResultList(std::vector<std::string> bodies)
{
    if (m_running || m_combinationWindow || m_stopped) return false;
    emptyList();
    emit rebuildStarted();
    const GeneratorPools* pools = m_pools;
    startWorker([this, request = currentInputs(), bodies = std::move(bodies), pools,
                 sources = m_classicSources](JobContext& context) {
        rebuildOnWorker(context, request, bodies, *pools, sources);
    });
    return true;
}

void GenerationController::startWorker(std::function<void(JobContext&)> work)
{
    m_running = true;
    m_job->start([work = std::move(work)](JobContext& context) -> JobStep {
        work(context);
        return nullptr;  // the run's end comes as its last report
    });
}

void GenerationController::runOnWorker(JobContext& context, const GenerationRequest& request,
                                       const std::vector<std::string>& characters, std::uint64_t seed,
                                       const GeneratorPools& pools)
{
    WorkerFrontEnd frontEnd(*this, context);
    try {
        SeededRandom random(seed);
        GenerationRun run(request, frontEnd, random, pools);
        run.cancel = context.cancelFlag();
        frontEnd.setRun(&run);
        switch (request.mode) {
        case GenerationMode::AutoOne: runAutoOne(run); break;
        case GenerationMode::AutoTwo: runAutoTwo(run); break;
        case GenerationMode::Combination: runCombination(run, characters); break;
        case GenerationMode::Classics: runClassics(run); break;
        }
    } catch (const std::exception& error) {
        frontEnd.fail(error.what());
    } catch (...) {
        frontEnd.fail("unknown error");
    }
}

void GenerationController::rebuildOnWorker(JobContext& context, const GenerationRequest& request,
                                           const std::vector<std::string>& bodies, const GeneratorPools& pools,
                                           const std::unordered_map<std::string, ClassicSource>& sources)
{
    WorkerFrontEnd frontEnd(*this, context);
    try {
        SeededRandom unused(0);
        GenerationRun run(request, frontEnd, unused, pools);
        run.cancel = context.cancelFlag();
        run.classicSources = sources;
        frontEnd.setRun(&run);
        corvane::rebuildResultList(run, bodies);
    } catch (const std::exception& error) {
        frontEnd.fail(error.what());
    } catch (...) {
        frontEnd.fail("unknown error");
    }
}

void GenerationController::stop()
{
    m_stopped = true;
    if (m_combinationWindow) m_combinationWindow->close();
    if (m_questionBox) {
        m_questionBox->disconnect(this);
        m_questionBox->close();
    }
    // Cancels the run (waking a worker that waits for an answer) and joins it;
    // nothing of the run arrives after this.
    m_job->stop();
    m_running = false;
}

bool GenerationController::askFromWorker(JobContext& context, const std::string& question)
{
    {
        std::lock_guard lock(m_questionMutex);
        m_answer.reset();
    }
    GenerationController* controller = this;
    context.report([controller, question] { controller->answerQuestion(question); });
    std::unique_lock lock(m_questionMutex);
    m_questionAnswered.wait(lock, [&] { return m_answer.has_value() || context.cancelled(); });
    return m_answer.value_or(false);
}

// The box is modal but has no event loop of its own: its answer arrives as a signal.
void GenerationController::answerQuestion(const std::string& question)
{
    auto* box = new QMessageBox(QMessageBox::Question, toQString(QuestionTitle), toQString(question),
                                QMessageBox::Yes | QMessageBox::No, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    m_questionBox = box;
    connect(box, &QMessageBox::finished, this,
            [this, box] { takeAnswer(box->standardButton(box->clickedButton()) == QMessageBox::Yes); });
    box->show();
}

void GenerationController::takeAnswer(bool yes)
{
    {
        std::lock_guard lock(m_questionMutex);
        m_answer = yes;
    }
    m_questionAnswered.notify_all();
}

// The cancel flag is set before this runs; taking the lock means a worker
// between its check of the flag and its wait is waiting by now.
void GenerationController::wakeAskingWorker()
{
    { std::lock_guard lock(m_questionMutex); }
    m_questionAnswered.notify_all();
}

void GenerationController::apply(Update& update)
{
    switch (update.kind) {
    case Update::Kind::Starting: emit runStarted(); break;
    case Update::Kind::FixedCleaned: {
        QStringList texts;
        for (const std::string& text : update.fixedChars) texts << toQString(text);
        emit fixedCharactersCleaned(texts);
        break;
    }
    case Update::Kind::PrefixCleaned: emit regionPrefixCleaned(toQString(update.text)); break;
    case Update::Kind::SuffixCleaned: emit industrySuffixCleaned(toQString(update.text)); break;
    case Update::Kind::Reset:
        emptyList();
        emit listReset();
        break;
    case Update::Kind::Batch:
        // The list-wide texts follow the rows, so the menu sees them as built so far.
        for (const CandidateName& row : update.rows) {
            m_listNames.append(row.fullName()).append("\r\n");
            m_resultBodies.append(row.body()).append("\r\n");
        }
        m_model->appendRows(std::move(update.rows));
        if (update.position) emit progressChanged(*update.position);
        if (update.caption) emit captionChanged(toQString(*update.caption));
        if (update.status) emit statusChanged(toQString(*update.status));
        break;
    case Update::Kind::Ended:
        m_running = false;
        if (update.failure.empty()) {
            m_resultBodies = std::move(update.resultBodies);
            m_listNames = std::move(update.listNames);
            m_classicSources = std::move(update.classicSources);
        }
        emit runFinished();
        if (!update.failure.empty())
            showNotice(m_window, std::string(generation::kRunFailedMessage) + utf8ToGbk(update.failure));
        break;
    }
}

}  // namespace corvane
