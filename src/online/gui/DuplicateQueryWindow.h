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
//
// Above the box it says which company registry the content server answers
// from and how many names it holds, asked when the window opens (on a second
// job). When the server has none (or refused the file), a button lets the user
// choose a registry file for the program's own service (setRegistryFileChooser).

#include <QString>
#include <QWidget>
#include <functional>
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
    // Asks the content server again which registry it answers from.
    void refreshRegistryState();
    // The button "选择公司名录文件…": a file dialog, then the chooser.
    void chooseRegistryFile();

signals:
    // The answer of a query is on screen (tests and the program's status wait on it).
    void queryFinished();
    // The server's registry line is on screen (or hidden: the server did not say).
    void registryStateShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAnswer(const std::string& answerGbk);
    void showRegistryState(const std::string& answerGbk);
    void endQuery();

    QLabel* m_intro = nullptr;
    QLabel* m_registryState = nullptr;
    QPushButton* m_chooseRegistry = nullptr;
    QLabel* m_prompt = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_queryButton = nullptr;
    QPlainTextEdit* m_result = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QTimer* m_spacingTimer = nullptr;
    bool m_busy = false;
    BackgroundJob* m_query = nullptr;
    BackgroundJob* m_stateQuery = nullptr;
};

// What the button "选择公司名录文件…" does with the chosen file (a UTF-8
// path): the program names it in the settings and gives it to its own content
// service. Without a chooser the button is never shown.
void setRegistryFileChooser(std::function<void(const std::string& path)> choose);

// The right-click item: opens the window (or brings the open one to the front)
// with the row's `body` in the box. It deletes itself on close.
DuplicateQueryWindow* openDuplicateQuery(const QString& body, QWidget* parent = nullptr);
// The toolbar button: opens the window without a pre-fill; a new window starts
// empty, an open one keeps its text.
DuplicateQueryWindow* openDuplicateQueryFromToolbar(QWidget* parent = nullptr);

}  // namespace corvane
