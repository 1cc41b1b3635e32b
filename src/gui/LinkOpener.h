#pragma once
// Opens outside addresses, files and folders in the user's own programs, and
// says so in a notice (HandOverNotice) when no program takes them.
//
// On a desktop the opener is xdg-open, watched for the error it ends with when
// it finds no program for the address; elsewhere, or without it, Qt's desktop
// services (which report false when nothing can open the address).

#include <QString>
#include <functional>

class QUrl;
class QWidget;

namespace corvane {

// Hands `url` to the desktop's opener. False when nothing took it at once; when
// the opener gives up later, `failedLater` runs.
bool handOverToDesktop(const QUrl& url, std::function<void()> failedLater);

// An http or https address in the default browser; false (and nothing opened,
// nothing shown) for any other scheme, so a link can never start a local
// program. When no browser answers, the notice names `subject` ("软件主页")
// and offers the address. True when the address was handed over.
bool openOutsideUrl(QWidget* parent, const QString& url, const QString& subject);

// A folder in the file manager; the notice offers its path when none answers.
bool openFolder(QWidget* parent, const QString& path);

// A file just exported (its full path): opened with the desktop's opener for
// text files, the user's editor, then the export notice "已导出到 …".
void openExportedFile(QWidget* parent, const QString& path);

}  // namespace corvane
