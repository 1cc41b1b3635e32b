// The background job every window runs its work on: steps arrive on the
// owner's thread in order; after cancel, stop or the owner's end nothing of a
// run arrives; stop and destruction join the thread.

#include <QThread>
#include <QWidget>
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/ApplicationSetup.h"
#include "gui/BackgroundJob.h"

using corvane::BackgroundJob;
using corvane::JobContext;
using corvane::JobStep;

namespace {

// Work that reports a number every millisecond until it is cancelled, then
// notes that it has returned.
struct EndlessWork {
    std::shared_ptr<std::atomic<bool>> returned = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::vector<int>> seen = std::make_shared<std::vector<int>>();
    std::shared_ptr<int> results = std::make_shared<int>(0);

    void startOn(BackgroundJob& job)
    {
        job.start([returned = returned, seen = seen](JobContext& context) -> JobStep {
            for (int i = 0; !context.cancelled(); ++i) {
                context.report([seen, i] { seen->push_back(i); });
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            returned->store(true);
            return [] { QFAIL("a cancelled run delivered its result"); };
        });
    }
};

}  // namespace

class BackgroundJobTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private slots:
    void stepsArriveOnTheOwnersThreadInOrderThenTheResult()
    {
        BackgroundJob job;
        std::vector<int> order;
        QThread* workerThread = nullptr;
        bool onOwnersThread = true;
        job.start(
            [&workerThread](JobContext&) {
                workerThread = QThread::currentThread();
                return 42;
            },
            [&](int result) {
                onOwnersThread = QThread::currentThread() == job.thread();
                order.push_back(result);
            });
        QVERIFY(job.isRunning());
        QTRY_VERIFY(!job.isRunning());
        QCOMPARE(order, std::vector<int>{42});
        QVERIFY(onOwnersThread);
        QVERIFY(workerThread != nullptr && workerThread != QThread::currentThread());

        // Reports keep their order, and the result comes after the last of them.
        std::vector<int> steps;
        job.start([&steps](JobContext& context) -> JobStep {
            for (int i = 0; i < 1000; ++i) context.report([&steps, i] { steps.push_back(i); });
            return [&steps] { steps.push_back(-1); };
        });
        QTRY_VERIFY(!job.isRunning());
        QCOMPARE(static_cast<int>(steps.size()), 1001);
        for (int i = 0; i < 1000; ++i) QCOMPARE(steps[static_cast<std::size_t>(i)], i);
        QCOMPARE(steps.back(), -1);
    }

    // Cancel, stop and the owner's end: the work sees its flag, and no report
    // or result of the run arrives afterwards.
    void nothingArrivesOnceTheRunIsCancelledStoppedOrItsOwnerGone_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel") << 0;
        QTest::newRow("stop") << 1;
        QTest::newRow("owner destroyed") << 2;
    }

    void nothingArrivesOnceTheRunIsCancelledStoppedOrItsOwnerGone()
    {
        QFETCH(int, how);
        auto owner = std::make_unique<QWidget>();
        auto* job = new BackgroundJob(owner.get());
        EndlessWork work;
        work.startOn(*job);
        QTRY_VERIFY(work.seen->size() >= 5);
        QTest::qWait(20);  // more reports on the way
        if (how == 0) job->cancel();
        if (how == 1) job->stop();
        if (how == 2) owner.reset();
        if (how != 0) QVERIFY(work.returned->load());  // joined: the work has returned
        const std::size_t arrived = work.seen->size();
        QTest::qWait(100);
        QCOMPARE(work.seen->size(), arrived);
        QTRY_VERIFY(work.returned->load());
        if (how == 0) QVERIFY(!job->isRunning());
        QCOMPARE(corvane::liveBackgroundJobCount(), how == 0 ? 1 : 0);
    }

    void aNewRunCancelsTheOneBefore()
    {
        BackgroundJob job;
        EndlessWork first;
        first.startOn(job);
        QTRY_VERIFY(!first.seen->empty());
        int result = 0;
        job.start([](JobContext&) { return 7; }, [&result](int value) { result = value; });
        QTRY_COMPARE(result, 7);
        QVERIFY(first.returned->load());
        const std::size_t arrived = first.seen->size();
        QTest::qWait(50);
        QCOMPARE(first.seen->size(), arrived);

        // A stopped job starts again.
        job.stop();
        QVERIFY(!job.hasLiveThread());
        job.start([](JobContext&) { return 8; }, [&result](int value) { result = value; });
        QTRY_COMPARE(result, 8);
    }

    // What main does before it returns: every job still working is cancelled and joined.
    void waitingForAllJobsJoinsEveryThread()
    {
        BackgroundJob one, two;
        EndlessWork first, second;
        first.startOn(one);
        second.startOn(two);
        QTRY_VERIFY(!first.seen->empty() && !second.seen->empty());
        QCOMPARE(corvane::liveBackgroundJobCount(), 2);
        corvane::waitForBackgroundJobs();
        QCOMPARE(corvane::liveBackgroundJobCount(), 0);
        QVERIFY(first.returned->load() && second.returned->load());
    }

    // A worker waiting for an answer is woken by the cancel hook and sees its flag.
    void theCancelHookWakesAWaitingWorker()
    {
        BackgroundJob job;
        std::mutex mutex;
        std::condition_variable answered;
        std::atomic<bool> waiting{false}, woke{false};
        job.setCancelHook([&] {
            { std::lock_guard lock(mutex); }
            answered.notify_all();
        });
        job.start([&](JobContext& context) -> JobStep {
            std::unique_lock lock(mutex);
            waiting = true;
            answered.wait(lock, [&] { return context.cancelled(); });
            woke = true;
            return nullptr;
        });
        QTRY_VERIFY(waiting.load());
        job.stop();
        QVERIFY(woke.load());
    }
};

QTEST_MAIN(BackgroundJobTest)
#include "BackgroundJobTest.moc"
