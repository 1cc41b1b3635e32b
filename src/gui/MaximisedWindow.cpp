#include "gui/MaximisedWindow.h"

#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QWidget>

namespace corvane {

void showMaximisedWindow(QWidget& window)
{
    // Reading the history starts the page (Qt 6.4) and loads nothing; a load already under way goes on.
    for (QWebEngineView* view : window.findChildren<QWebEngineView*>()) view->history()->count();
    window.showMaximized();
    window.raise();
    window.activateWindow();
}

}  // namespace corvane
