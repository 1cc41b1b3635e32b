#include "gui/ProgramStarter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <unistd.h>

namespace corvane {
namespace {

// The processes still watched or running. A process object that is destroyed
// kills its program, so they are never destroyed before their program ends,
// not even when this program ends first.
QSet<QProcess*>& runningPrograms()
{
    static auto* running = new QSet<QProcess*>;
    return *running;
}

}  // namespace

bool startWatchedProgram(const QString& program, const QStringList& arguments, std::function<void()> failedLater)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own session: a Ctrl+C meant for this program does not end it.
    process->setChildProcessModifier([] { ::setsid(); });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    runningPrograms().insert(process);
    QElapsedTimer started;
    started.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, started, failedLater](int exitCode, QProcess::ExitStatus status) {
                         runningPrograms().remove(process);
                         process->deleteLater();
                         const bool failed = status != QProcess::NormalExit || exitCode != 0;
                         if (failed && started.elapsed() < kWatchMilliseconds && failedLater)
                             QMetaObject::invokeMethod(qApp, failedLater, Qt::QueuedConnection);
                     });
    return true;
}

}  // namespace corvane
