#pragma once
// What the web windows share: under the toolbar a thin bar, then a web view
// anchored to all four edges of the central area, and a status bar that tells
// how the page loads and where a link under the mouse leads.

#include <QUrl>
#include <string>

class QMainWindow;
class QWebEngineView;

namespace corvane {

class AnchorLayout;

struct WebWindowFrame {
    QWebEngineView* view = nullptr;
    AnchorLayout* anchors = nullptr;
};

// Sets up `window` (at its present size) with the central area and the status
// bar; `top` leaves room above the thin bar (a banner picture).
WebWindowFrame buildWebWindowFrame(QMainWindow& window, int top = 0);

// An address built by the program (ASCII, values already percent-encoded).
QUrl contentUrl(const std::string& address);

// "打印本页": the print dialog, then the page as shown to the chosen printer.
void printShownPage(QWebEngineView* view);

}  // namespace corvane
