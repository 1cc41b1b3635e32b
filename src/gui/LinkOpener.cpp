#include "gui/LinkOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include "gui/HandOverNotice.h"
#include "gui/ProgramStarter.h"

namespace corvane {
namespace {

// Only a platform that shows windows to a user has a desktop to open things on.
bool onUserDesktop()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The notice of a failed hand-over, later: the window it belonged to may be gone.
std::function<void()> failureNoticeFor(QWidget* parent, const QString& text, const QString& target)
{
    return [window = QPointer<QWidget>(parent), text, target] { showHandOverFailure(window.data(), text, target); };
}

}  // namespace

bool handOverToDesktop(const QUrl& url, std::function<void()> failedLater)
{
    if (onUserDesktop()) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        const QString argument = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
        if (!opener.isEmpty() && startWatchedProgram(opener, {argument}, std::move(failedLater))) return true;
    }
    return QDesktopServices::openUrl(url);
}

bool openOutsideUrl(QWidget* parent, const QString& url, const QString& subject)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
    // The address as a browser's address bar shows it: Chinese stays readable.
    const QString shown = address.toDisplayString();
    const QString text = pageNotOpenedText(subject, shown);
    if (handOverToDesktop(address, failureNoticeFor(parent, text, shown))) return true;
    showHandOverFailure(parent, text, shown);
    return false;
}

bool openFolder(QWidget* parent, const QString& path)
{
    const QString text = folderNotOpenedText(path);
    if (handOverToDesktop(QUrl::fromLocalFile(path), failureNoticeFor(parent, text, path))) return true;
    showHandOverFailure(parent, text, path);
    return false;
}

void openExportedFile(QWidget* parent, const QString& path)
{
    const QString text = fileNotOpenedText(QFileInfo(path).fileName(), path);
    const bool opened = handOverToDesktop(QUrl::fromLocalFile(path), failureNoticeFor(parent, text, path));
    showExportNotice(parent, path, opened);
}

}  // namespace corvane
