#pragma once
// The program's first and central window: the inputs of a naming job, the
// result list, the Generate button and the entries to every other window.
//
// Construction runs startUp: it restores the inputs from the settings file and
// lays out the window. Its last step, the start-up tasks, is announced by
// startUpTasksDue() from the event loop, so whoever attaches to a new window
// right after constructing it (attachMainWindowParts) still receives it.
// Closing the window by any means runs shutDown, which saves the inputs and
// then announces shuttingDown().

#include <QMainWindow>

#include "shell/MainWindowControls.h"

namespace corvane {

class AnchorLayout;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every control, for the parts that read or drive them (run, result list, menus).
    const MainWindowControls& controls() const { return m_controls; }
    // Keeps a control at its distances to chosen edges of the central area on resize.
    AnchorLayout& anchors() { return *m_anchors; }

    // Boxes and drop-down follow the selected name length; ends with the focus in box 1.
    void applyNameLengthLayout();
    // Writes the owner row to the settings file.
    void saveOwnerInputs();
    // Saves the inputs and the window state; runs once, whatever closed the window.
    void shutDown();

    // Pane 1 of the status bar.
    void showStatusText(const QString& text);
    // Shows an outside page in the user's default browser.
    void openOutsideUrl(const QString& url);

signals:
    // The five-element picture was clicked: opens the balance window.
    void fiveElementPictureClicked();
    // Step 11 of start-up: background tasks (the content-server probe) start now.
    void startUpTasksDue();
    // shutDown has saved everything; a running generation must stop now.
    void shuttingDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUp();
    void registerAnchors();
    void applyInputFont();
    void restoreNameInputs();
    void fillAndRestoreOwnerRow();
    void applyStoredWindowState();
    void connectControls();
    void hideResultButtons();
    void toggleMaximised();

    MainWindowControls m_controls;
    AnchorLayout* m_anchors = nullptr;
    bool m_shutDownDone = false;
};

}  // namespace corvane
