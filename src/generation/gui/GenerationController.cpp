#include "generation/gui/GenerationController.h"

#include <QMessageBox>
#include <exception>
#include <utility>

#include "generation/AutoModes.h"
#include "generation/ClassicsMode.h"
#include "generation/CombinationMode.h"
#include "generation/ExclusionList.h"
#include "generation/gui/CombinationWindow.h"
#include "generation/GenerationTexts.h"
#include "generation/ResultListActions.h"
#include "generation/gui/ResultListModel.h"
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

// Lives on the worker thread; turns the run's calls into updates for the window.
class GenerationController::WorkerFrontEnd : public RunFrontEnd {
public:
    explicit WorkerFrontEnd(GenerationController& controller) : m_controller(controller) {}
    void setRun(const GenerationRun* run) { m_run = run; }

    void runStarting() override { post(Update::Kind::Starting); }
    void fixedBoxesCleaned(const std::array<std::string, 4>& fixedChars) override
    {
        Update update(Update::Kind::FixedCleaned);
        update.fixedChars = fixedChars;
        m_controller.post(std::move(update));
    }
    void regionPrefixCleaned(const std::string& text) override { postText(Update::Kind::PrefixCleaned, text); }
    void industrySuffixCleaned(const std::string& text) override { postText(Update::Kind::SuffixCleaned, text); }
    bool ask(const std::string& question) override { return m_controller.askFromWorker(question); }
    void listReset() override { post(Update::Kind::Reset); }
    void progressChanged(int position) override
    {
        m_controller.postToBatch([position](Update& batch) { batch.position = position; });
    }
    void captionChanged(const std::string& caption) override
    {
        m_controller.postToBatch([&caption](Update& batch) { batch.caption = caption; });
    }
    void statusChanged(const std::string& text) override
    {
        m_controller.postToBatch([&text](Update& batch) { batch.status = text; });
    }
    void rowAdded(CandidateName&& row) override
    {
        m_controller.postToBatch([&row](Update& batch) { batch.rows.push_back(std::move(row)); });
    }
    void runEnded() override
    {
        Update update(Update::Kind::Ended);
        if (m_run) {
            update.resultBodies = m_run->resultBodies;
            update.listNames = m_run->listNames;
            update.classicSources = m_run->classicSources;
        }
        m_controller.post(std::move(update));
    }

    // The run broke off: it ends with what it has, and the user hears why.
    void fail(const std::string& what)
    {
        Update update(Update::Kind::Ended);
        update.failure = what.empty() ? std::string("unknown error") : what;
        m_controller.post(std::move(update));
    }

private:
    void post(Update::Kind kind) { m_controller.post(Update(kind)); }
    void postText(Update::Kind kind, const std::string& text)
    {
        Update update(kind);
        update.text = text;
        m_controller.post(std::move(update));
    }

    GenerationController& m_controller;
    const GenerationRun* m_run = nullptr;
};

GenerationController::GenerationController(std::string directory, QWidget* window)
    : QObject(window), m_directory(std::move(directory)), m_window(window), m_model(new ResultListModel(this)),
      m_pools(&builtInPools())
{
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
    startWorker([this, request = std::move(request), characters = std::move(comboChars), seed, pools]() {
        runOnWorker(request, characters, seed, *pools);
    });
}

GenerationRequest GenerationController::currentInputs() const
{
    return m_inputReader ? m_inputReader() : GenerationRequest{};
}

bool GenerationController::rebuildResultList(std::vector<std::string> bodies)
{
    if (m_running || m_combinationWindow || m_stopped) return false;
    if (m_worker.joinable()) m_worker.join();
    emptyList();
    emit rebuildStarted();
    const GeneratorPools* pools = m_pools;
    startWorker([this, request = currentInputs(), bodies = std::move(bodies), pools, sources = m_classicSources]() {
        rebuildOnWorker(request, bodies, *pools, sources);
    });
    return true;
}

void GenerationController::startWorker(std::function<void()> work)
{
    if (m_worker.joinable()) m_worker.join();
    {
        std::lock_guard lock(m_updateMutex);
        m_updates.clear();
    }
    m_cancel = false;
    m_running = true;
    m_worker = std::thread(std::move(work));
}

void GenerationController::runOnWorker(const GenerationRequest& request, const std::vector<std::string>& characters,
                                       std::uint64_t seed, const GeneratorPools& pools)
{
    WorkerFrontEnd frontEnd(*this);
    try {
        SeededRandom random(seed);
        GenerationRun run(request, frontEnd, random, pools);
        run.cancel = &m_cancel;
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

void GenerationController::rebuildOnWorker(const GenerationRequest& request, const std::vector<std::string>& bodies,
                                           const GeneratorPools& pools,
                                           const std::unordered_map<std::string, ClassicSource>& sources)
{
    WorkerFrontEnd frontEnd(*this);
    try {
        SeededRandom unused(0);
        GenerationRun run(request, frontEnd, unused, pools);
        run.cancel = &m_cancel;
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
    {
        std::lock_guard lock(m_questionMutex);
        m_cancel = true;
    }
    m_questionAnswered.notify_all();
    if (m_worker.joinable()) m_worker.join();
    std::lock_guard lock(m_updateMutex);
    m_updates.clear();
    m_running = false;
}

void GenerationController::post(Update&& update)
{
    bool schedule;
    {
        std::lock_guard lock(m_updateMutex);
        m_updates.push_back(std::move(update));
        schedule = !std::exchange(m_flushPosted, true);
    }
    if (schedule) scheduleApply();
}

template <typename Change>
void GenerationController::postToBatch(Change&& change)
{
    bool schedule;
    {
        std::lock_guard lock(m_updateMutex);
        if (m_updates.empty() || m_updates.back().kind != Update::Kind::Batch) m_updates.push_back(Update{});
        change(m_updates.back());
        schedule = !std::exchange(m_flushPosted, true);
    }
    if (schedule) scheduleApply();
}

// One pending call at a time: whatever arrives before it runs joins the same flush.
void GenerationController::scheduleApply()
{
    QMetaObject::invokeMethod(this, [this]() { applyUpdates(); }, Qt::QueuedConnection);
}

bool GenerationController::askFromWorker(const std::string& question)
{
    std::unique_lock lock(m_questionMutex);
    m_question = question;
    m_answer.reset();
    lock.unlock();
    // Queued behind every update posted before it, so the window is up to date when it asks.
    QMetaObject::invokeMethod(this, [this]() { answerQuestion(); }, Qt::QueuedConnection);
    lock.lock();
    m_questionAnswered.wait(lock, [this]() { return m_answer.has_value() || m_cancel.load(); });
    return m_answer.value_or(false);
}

void GenerationController::answerQuestion()
{
    std::string question;
    {
        std::lock_guard lock(m_questionMutex);
        if (m_cancel) return;
        question = m_question;
    }
    QPointer<GenerationController> self(this);
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, toQString(QuestionTitle),
                                                toQString(question), QMessageBox::Yes | QMessageBox::No, m_window);
    int answer = box->exec();
    delete box.data();
    if (!self) return;
    {
        std::lock_guard lock(m_questionMutex);
        m_answer = answer == QMessageBox::Yes;
    }
    m_questionAnswered.notify_all();
}

void GenerationController::applyUpdates()
{
    std::vector<Update> updates;
    {
        std::lock_guard lock(m_updateMutex);
        updates.swap(m_updates);
        m_flushPosted = false;
    }
    for (Update& update : updates) apply(update);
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
        if (m_worker.joinable()) m_worker.join();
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
