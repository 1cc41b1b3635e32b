/*
 * Runs a generation on a worker thread and carries its effects back to the window's thread. The
 * worker's WorkerFrontEnd turns each run call into an Update, queued under m_updateMutex. post and
 * postToBatch schedule at most one queued applyUpdates at a time; it swaps out the queue and
 * applies every update in order. Questions take their own path: askFromWorker holds the worker on
 * m_questionAnswered until answerQuestion stores an answer on the window's thread, or until stop
 * sets m_cancel. The Ended update joins the worker and takes over the run's list-wide texts.
 */
#include "generation/GenerationController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "generation/AutoModes.h"
#include "generation/CombinationMode.h"
#include "generation/CombinationWindow.h"
#include "generation/GenerationTexts.h"
#include "generation/ResultListModel.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "text/MessageTitles.h"
#include "shell/MainWindow.h"
#include "shell/Settings.h"

namespace corvane {

// One change for the window, in run order. A batch gathers rows and the latest
// progress, caption and status between two other changes.
struct GenerationController::Update {
    enum class Kind { Starting, FixedCleaned, PrefixCleaned, SuffixCleaned, Reset, Batch, Ended };
    Update() = default;
    explicit Update(Kind what) : kind(what) {}

    // Defaults to Batch, so a default-constructed Update is an empty batch; postToBatch relies on
    // this when it opens one.
    Kind kind = Kind::Batch;
    std::vector<CandidateName> rows;
    // Optionals let a batch touch only the controls that changed, and each one keeps only the
    // latest value posted.
    std::optional<int> position;
    std::optional<std::string> caption;
    std::optional<std::string> status;
    std::array<std::string, 4> fixedChars;
    std::string text;
    std::string resultBodies;
    std::string listNames;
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
        // Capturing by reference is enough because postToBatch calls the change before it returns,
        // and the assignment copies the text into the batch.
        m_controller.postToBatch([&caption](Update& batch) { batch.caption = caption; });
    }
    void statusChanged(const std::string& text) override
    {
        m_controller.postToBatch([&text](Update& batch) { batch.status = text; });
    }
    void rowAdded(CandidateName&& row) override
    {
        // The row is moved into the batch under the update lock, so the window only sees it when
        // it swaps the queue out.
        m_controller.postToBatch([&row](Update& batch) { batch.rows.push_back(std::move(row)); });
    }
    void runEnded() override
    {
        Update update(Update::Kind::Ended);
        // Without setRun the Ended update carries empty texts.
        if (m_run) {
            // The texts are copied because the run lives on the worker's stack. It is gone once
            // the worker function returns, which can happen before the window applies this update.
            update.resultBodies = m_run->resultBodies;
            update.listNames = m_run->listNames;
        }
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

// The result model is a child of the controller. Pools default to the built-in set until setPools
// replaces them.
GenerationController::GenerationController(const MainWindowControls& controls, std::string directory, QWidget* window)
    : QObject(window),
      m_controls(controls),
      m_directory(std::move(directory)),
      m_window(window),
      m_model(new ResultListModel(this)),
      m_pools(&builtInPools())
{
}

// Destroying a std::thread that is still joinable terminates the program, so the worker is stopped
// and joined before the members go.
GenerationController::~GenerationController() { stop(); }

GenerationMode GenerationController::selectedMode() const
{
    if (m_controls.autoTwoMode && m_controls.autoTwoMode->isChecked()) return GenerationMode::AutoTwo;
    if (m_controls.combinationMode && m_controls.combinationMode->isChecked()) return GenerationMode::Combination;
    return GenerationMode::AutoOne;
}

GenerationRequest GenerationController::readRequest(GenerationMode mode) const
{
    GenerationRequest request;
    request.ownerSurname = toGbk(m_controls.ownerSurname->text());
    request.ownerGivenName = toGbk(m_controls.ownerGivenName->text());
    request.regionPrefix = toGbk(m_controls.regionPrefix->text());
    request.industrySuffix = toGbk(m_controls.industrySuffix->text());
    for (std::size_t k = 0; k < request.fixedChars.size(); ++k)
        request.fixedChars[k] = toGbk(m_controls.fixedCharacters[k]->text());
    // Index 0, 1, 2 gives length 2, 3, 4. With no selection the index is -1, which gives 1 and is
    // clamped to 2.
    request.nameLength = std::clamp(m_controls.nameLength->currentIndex() + 2, 2, 4);
    request.mode = mode;
    request.exclusions = readExclusionList(m_directory);
    return request;
}

void GenerationController::startGeneration()
{
    // A click while a run is active is ignored.
    if (m_running) return;
    const MainWindowControls& c = m_controls;
    if (c.ownerSurname->text().isEmpty() || c.ownerGivenName->text().isEmpty()) {
        // A false answer from askQuestion puts the focus on the surname box and starts nothing.
        if (!askQuestion(m_window, generation::kOwnerIncompleteQuestion)) {
            c.ownerSurname->setFocus();
            return;
        }
    }
    // The list is cleared before the mode dispatch, so it stays empty even if the combination
    // window closes without a run.
    m_model->clear();
    GenerationMode mode = selectedMode();
    if (mode == GenerationMode::Combination) openCombinationWindow();
    else startRun(readRequest(mode), {});
}

void GenerationController::openCombinationWindow()
{
    const MainWindowControls& c = m_controls;
    // Length 4 (index 2) refuses the combination window.
    if (c.nameLength->currentIndex() + 2 == 4) {
        showNotice(m_window, generation::kCombinationLengthMessage);
        return;
    }
    c.generateButton->setEnabled(false);
    c.helpButton->setEnabled(false);
    {
        // The modal window is scoped so it is destroyed before the buttons are enabled again.
        // runRequested can start a run while it is still open.
        CombinationWindow window(m_directory, m_window);
        connect(&window, &CombinationWindow::runRequested, this, [this](const std::vector<std::string>& characters) {
            startRun(readRequest(GenerationMode::Combination), characters);
        });
        window.exec();
    }
    c.helpButton->setEnabled(true);
    // A run the window started keeps Generate disabled until it ends.
    c.generateButton->setEnabled(!m_running);
}

void GenerationController::startRun(GenerationRequest request, std::vector<std::string> comboChars)
{
    // Assigning to a joinable std::thread terminates the program, so any earlier worker is joined
    // first.
    if (m_worker.joinable()) m_worker.join();
    {
        std::lock_guard lock(m_updateMutex);
        // Updates left over from an earlier run are dropped. A flush that is already scheduled
        // then finds the queue empty and resets m_flushPosted.
        m_updates.clear();
    }
    m_cancel = false;
    m_running = true;
    // A seed set by setSeed makes every run repeat the same draws; otherwise each run gets a fresh
    // seed.
    const std::uint64_t seed = m_seed ? *m_seed : SeededRandom::freshSeed();
    const GeneratorPools* pools = m_pools;
    // The pools pointer is copied, so a later setPools does not change a run that has already
    // started.
    m_worker = std::thread([this, request = std::move(request), characters = std::move(comboChars), seed, pools]() {
        WorkerFrontEnd frontEnd(*this);
        SeededRandom random(seed);
        GenerationRun run(request, frontEnd, random, *pools);
        // This lets stop end the run between candidates.
        run.cancel = &m_cancel;
        // Set before the mode runs, so runEnded can copy the run's texts.
        frontEnd.setRun(&run);
        switch (request.mode) {
        case GenerationMode::AutoOne: runAutoOne(run); break;
        case GenerationMode::AutoTwo: runAutoTwo(run); break;
        case GenerationMode::Combination: runCombination(run, characters); break;
        }
    });
}

void GenerationController::stop()
{
    {
        // Setting the flag under the question mutex means the worker's wait predicate cannot check
        // it and then fall asleep past the notification.
        std::lock_guard lock(m_questionMutex);
        m_cancel = true;
    }
    m_questionAnswered.notify_all();
    // The notify has to come before the join. Otherwise a worker waiting on a question would never
    // return.
    if (m_worker.joinable()) m_worker.join();
    std::lock_guard lock(m_updateMutex);
    // An applyUpdates already queued then applies nothing of the stopped run, including its Ended.
    // That is why m_running is reset here.
    m_updates.clear();
    m_running = false;
}

void GenerationController::post(Update&& update)
{
    bool schedule;
    {
        std::lock_guard lock(m_updateMutex);
        m_updates.push_back(std::move(update));
        // exchange returns the old flag, so only the first post since the last flush schedules a
        // call.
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
        // A new batch is opened when the last pending update is of another kind, so rows never
        // move ahead of an earlier change. For example, Reset then two rows gives the queue Reset,
        // Batch(2 rows).
        if (m_updates.empty() || m_updates.back().kind != Update::Kind::Batch) m_updates.push_back(Update{});
        change(m_updates.back());
        schedule = !std::exchange(m_flushPosted, true);
    }
    if (schedule) scheduleApply();
}

// One pending call at a time: whatever arrives before it runs joins the same flush.
void GenerationController::scheduleApply()
{
    // The queued call runs on the thread that owns the controller, which is the window's thread.
    QMetaObject::invokeMethod(this, [this]() { applyUpdates(); }, Qt::QueuedConnection);
}

bool GenerationController::askFromWorker(const std::string& question)
{
    std::unique_lock lock(m_questionMutex);
    m_question = question;
    // Resetting the answer keeps an answer from an earlier question from satisfying the wait.
    m_answer.reset();
    lock.unlock();
    // Queued behind every update posted before it, so the window is up to date when it asks.
    QMetaObject::invokeMethod(this, [this]() { answerQuestion(); }, Qt::QueuedConnection);
    lock.lock();
    // Wakes on an answer or on stop. A stop yields false through value_or.
    m_questionAnswered.wait(lock, [this]() { return m_answer.has_value() || m_cancel.load(); });
    return m_answer.value_or(false);
}

void GenerationController::answerQuestion()
{
    std::string question;
    {
        std::lock_guard lock(m_questionMutex);
        // During a stop no box is shown; the worker is already released by the cancel flag.
        if (m_cancel) return;
        question = m_question;
    }
    // exec runs a nested event loop in which the window, and with it the controller or the box,
    // can be destroyed. The QPointers make the delete and the member access below check for that.
    // Deleting a null box does nothing.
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
        // The queue is swapped out under the lock and applied outside it, so the worker can keep
        // posting meanwhile. Clearing m_flushPosted lets the next post schedule a new call.
        updates.swap(m_updates);
        m_flushPosted = false;
    }
    for (Update& update : updates) apply(update);
}

void GenerationController::apply(Update& update)
{
    const MainWindowControls& c = m_controls;
    switch (update.kind) {
    case Update::Kind::Starting:
        c.helpButton->hide();
        c.generateButton->setEnabled(false);
        c.filterButton->hide();
        c.attributesButton->hide();
        break;
    case Update::Kind::FixedCleaned:
        for (std::size_t k = 0; k < update.fixedChars.size(); ++k) {
            QString text = toQString(update.fixedChars[k]);
            // Only boxes whose text cleaning changed get setText and its change signals.
            if (c.fixedCharacters[k]->text() != text) c.fixedCharacters[k]->setText(text);
        }
        break;
    case Update::Kind::PrefixCleaned: c.regionPrefix->setText(toQString(update.text)); break;
    case Update::Kind::SuffixCleaned: c.industrySuffix->setText(toQString(update.text)); break;
    case Update::Kind::Reset:
        c.fixedCharacters[0]->setFocus();
        m_model->clear();
        m_resultBodies.clear();
        m_listNames.clear();
        c.progressBar->setValue(0);
        c.progressBar->show();
        c.resultList->setEnabled(false);
        break;
    case Update::Kind::Batch:
        m_model->appendRows(std::move(update.rows));
        if (update.position) c.progressBar->setValue(*update.position);
        if (update.caption) c.generateButton->setText(toQString(*update.caption));
        if (update.status) c.statusPane->setText(toQString(*update.status));
        break;
    case Update::Kind::Ended:
        // Ended is posted from runEnded, and this join waits for the worker function to return.
        // m_worker is then no longer joinable for the next startRun.
        if (m_worker.joinable()) m_worker.join();
        m_running = false;
        m_resultBodies = std::move(update.resultBodies);
        m_listNames = std::move(update.listNames);
        c.progressBar->hide();
        c.generateButton->setEnabled(true);
        c.filterButton->show();
        c.attributesButton->show();
        c.resultList->setEnabled(true);
        // Emitted after the result texts are stored, so a listener can read resultBodies and
        // listNames.
        emit runFinished();
        break;
    }
}

GenerationController* attachGenerationRun(MainWindow& window)
{
    const MainWindowControls& controls = window.controls();
    // Parented to the window under a fixed object name, which is how generationControllerOf finds
    // it.
    auto* controller = new GenerationController(controls, programDataDirectory(), &window);
    controller->setObjectName(QStringLiteral("generationController"));
    controls.resultList->setModel(controller->model());
    ResultListModel::configureView(*controls.resultList);
    QObject::connect(controls.generateButton, &QPushButton::clicked, controller, &GenerationController::startGeneration);
    // Closing the window stops the worker before the controls it posts to go away.
    QObject::connect(&window, &MainWindow::shuttingDown, controller, &GenerationController::stop);
    return controller;
}

GenerationController* generationControllerOf(const MainWindow& window)
{
    // Returns null when no controller was attached to this window.
    return window.findChild<GenerationController*>(QStringLiteral("generationController"), Qt::FindDirectChildrenOnly);
}

}  // namespace corvane
