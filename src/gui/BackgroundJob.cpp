#include "gui/BackgroundJob.h"

#include <QMetaType>
#include <algorithm>
#include <mutex>
#include <vector>

namespace corvane {
namespace {

// Every job of the process; jobs are made and destroyed on the GUI thread, the
// count may be asked from anywhere.
std::mutex g_jobsMutex;
std::vector<BackgroundJob*>& jobs()
{
    static auto* all = new std::vector<BackgroundJob*>;
    return *all;
}

}  // namespace

void JobContext::report(JobStep step) const
{
    if (cancelled()) return;
    emit m_worker.reported(m_run, step);
}

BackgroundJob::BackgroundJob(QObject* parent)
    : QObject(parent), m_worker(new JobWorker), m_cancelled(std::make_shared<std::atomic<bool>>(true))
{
    qRegisterMetaType<JobStep>("corvane::JobStep");
    m_thread.setObjectName(QStringLiteral("corvane-background-job"));
    m_worker->moveToThread(&m_thread);
    // Queued: the worker emits on its thread, the steps run on this object's.
    connect(m_worker, &JobWorker::reported, this, &BackgroundJob::takeReport, Qt::QueuedConnection);
    connect(m_worker, &JobWorker::finished, this, &BackgroundJob::takeResult, Qt::QueuedConnection);
    std::lock_guard lock(g_jobsMutex);
    jobs().push_back(this);
}

BackgroundJob::~BackgroundJob()
{
    stop();
    {
        std::lock_guard lock(g_jobsMutex);
        std::erase(jobs(), this);
    }
    // The thread has ended: the worker (and any run never started) goes from here.
    delete m_worker;
}

void BackgroundJob::start(std::function<JobStep(JobContext&)> work)
{
    cancel();
    const std::uint64_t run = ++m_run;
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_running = true;
    if (!m_thread.isRunning()) m_thread.start();
    JobWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker,
        [worker, run, cancelled = std::shared_ptr<const std::atomic<bool>>(m_cancelled), work = std::move(work)]() {
            JobContext context(*worker, run, cancelled);
            JobStep result;
            if (!context.cancelled()) {
                // An exception must not leave the thread's event loop; the run then ends without a result.
                try {
                    result = work(context);
                } catch (...) {
                    result = nullptr;
                }
            }
            emit worker->finished(run, result);
        },
        Qt::QueuedConnection);
}

void BackgroundJob::cancel()
{
    const bool wasRunning = m_running;
    m_cancelled->store(true);
    m_running = false;
    if (wasRunning && m_cancelHook) m_cancelHook();
}

void BackgroundJob::stop()
{
    cancel();
    if (!m_thread.isRunning()) return;
    m_thread.quit();
    m_thread.wait();
}

bool BackgroundJob::isCurrent(quint64 run) const { return run == m_run && !m_cancelled->load(); }

void BackgroundJob::takeReport(quint64 run, const JobStep& step)
{
    if (isCurrent(run) && step) step();
}

void BackgroundJob::takeResult(quint64 run, const JobStep& step)
{
    if (!isCurrent(run)) return;
    m_running = false;
    if (step) step();
}

void waitForBackgroundJobs()
{
    std::vector<BackgroundJob*> all;
    {
        std::lock_guard lock(g_jobsMutex);
        all = jobs();
    }
    for (BackgroundJob* job : all) job->stop();
}

int liveBackgroundJobCount()
{
    std::lock_guard lock(g_jobsMutex);
    return static_cast<int>(std::count_if(jobs().begin(), jobs().end(),
                                          [](const BackgroundJob* job) { return job->hasLiveThread(); }));
}

}  // namespace corvane
