#pragma once
// The one way a window runs work off its thread: a worker object on a QThread
// that the job owns. A run's work gets a JobContext: its cancel flag, and
// report() for steps that must happen on the owner's thread (progress, rows, a
// question). Steps and the run's result come back by queued signals, in the
// order they were sent, and only while the run is the job's latest and not
// cancelled: once cancel() or stop() returns, nothing of the run reaches the
// owner. stop() (and the destructor) cancels and joins the thread.
//
// Every job is known to a process-wide list: waitForBackgroundJobs() stops
// them all, so no worker outlives main.

#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvane {

// A step for the owner's thread.
using JobStep = std::function<void()>;

class JobWorker;

// What a run's work sees on the worker thread.
class JobContext {
public:
    JobContext(JobWorker& worker, std::uint64_t run, std::shared_ptr<const std::atomic<bool>> cancelled)
        : m_worker(worker), m_run(run), m_cancelled(std::move(cancelled))
    {
    }

    bool cancelled() const { return m_cancelled->load(std::memory_order_relaxed); }
    // For core code that checks a flag between steps (a fetch, a generation run).
    const std::atomic<bool>* cancelFlag() const { return m_cancelled.get(); }
    // Queues `step` to the owner's thread; dropped when the run is cancelled first.
    void report(JobStep step) const;

private:
    JobWorker& m_worker;
    std::uint64_t m_run;
    std::shared_ptr<const std::atomic<bool>> m_cancelled;
};

// Lives on the job's thread; its signals carry the steps back.
class JobWorker : public QObject {
    Q_OBJECT
signals:
    void reported(quint64 run, const corvane::JobStep& step);
    // The run's work has returned; `step` (may be empty) is its result for the owner.
    void finished(quint64 run, const corvane::JobStep& step);
};

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    // Stops: cancels the run and joins the thread.
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs `work` on the job's thread, after a run still working there ends. A
    // run before it is cancelled. What `work` returns runs on the owner's thread.
    void start(std::function<JobStep(JobContext&)> work);
    // `work` returns a result; `done` takes it on the owner's thread.
    template <typename Work, typename Done>
    void start(Work work, Done done)
    {
        using Result = std::invoke_result_t<Work&, JobContext&>;
        start([work = std::move(work), done = std::move(done)](JobContext& context) mutable -> JobStep {
            auto result = std::make_shared<Result>(work(context));
            return [done, result]() mutable { done(std::move(*result)); };
        });
    }

    // Sets the run's cancel flag and drops whatever it has not yet delivered.
    // The work goes on until it looks at the flag.
    void cancel();
    // cancel(), then waits for the thread to end. A later start() starts it again.
    void stop();
    // Runs on the owner's thread whenever a run is cancelled: wakes a worker
    // that waits for something (an answer) so that it can see the flag.
    void setCancelHook(std::function<void()> hook) { m_cancelHook = std::move(hook); }

    // The latest run has neither delivered its result nor been cancelled.
    bool isRunning() const { return m_running; }
    // The job's thread has been started and not yet joined.
    bool hasLiveThread() const { return m_thread.isRunning(); }

private:
    void takeReport(quint64 run, const JobStep& step);
    void takeResult(quint64 run, const JobStep& step);
    bool isCurrent(quint64 run) const;

    QThread m_thread;
    JobWorker* m_worker;
    std::uint64_t m_run = 0;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    bool m_running = false;
    std::function<void()> m_cancelHook;
};

// Stops every job of the process (main, before it returns).
void waitForBackgroundJobs();
// Jobs whose thread is started and not yet joined.
int liveBackgroundJobCount();

}  // namespace corvane
