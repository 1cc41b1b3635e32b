#pragma once
// The window "公司重名查询": a name body in, the content server's answer out
// (the registered names that contain it and the registration findings).
//
// Queries are at least 3 seconds apart, whatever the answer time: a click
// within 3 seconds of the last query only gets a message. The text is cleaned
// of digits, letters and marks before it is sent, and the cleaned text stays
// in the box. The request runs on the window's background job, so the window
// stays live while it waits; a window closed meanwhile cancels the transfer
// (closing waits up to about a second for that) and never hears of it.

#include <QString>
#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace corvane {

class BackgroundJob;

class DuplicateQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateQueryWindow(QWidget* parent = nullptr);
    ~DuplicateQueryWindow() override;

    // The query button: the spacing check, then runDuplicateQuery.
    void startQuery();
    // Cleans the input and, when anything is left, sends it on a worker.
    void runDuplicateQuery();

    // A query started less than 3 seconds ago (or still running) holds it.
    bool isBusy() const { return m_busy; }
    // Takes the opener's pre-fill: a non-empty one replaces the input; the
    // input gets the focus either way.
    void takePrefill(const QString& prefill);

signals:
    // The answer of a query is on screen (tests and the program's status wait on it).
    void queryFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAnswer(const std::string& answerGbk);
    void endQuery();

    QLabel* m_intro = nullptr;
    QLabel* m_prompt = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_queryButton = nullptr;
    QPlainTextEdit* m_result = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QTimer* m_spacingTimer = nullptr;
    bool m_busy = false;
    BackgroundJob* m_query = nullptr;
};

// The pre-fill of the next opening ("" for none): the right-click item of the
// result list sets a row's body, the toolbar button clears it.
QString duplicateQueryPrefill();

// The right-click item: opens the window (or brings the open one to the front)
// with `body` as the pre-fill. It deletes itself on close.
DuplicateQueryWindow* openDuplicateQuery(const QString& body, QWidget* parent = nullptr);
// The toolbar button: clears the pre-fill, then opens the window; a new window
// starts empty, an open one keeps its text.
DuplicateQueryWindow* openDuplicateQueryFromToolbar(QWidget* parent = nullptr);

}  // namespace corvane
