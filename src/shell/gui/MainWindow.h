#pragma once
// The program's first and central window: the inputs of a naming job, the
// result list, the Generate button and the entries to every other window.
//
// Construction runs startUp: it restores the inputs from the settings file and
// lays out the window. Its last step, the start-up tasks, is announced by
// startUpTasksDue() from the event loop, so whoever attaches to a new window
// right after constructing it (the program's wiring) still receives it.
// Closing the window by any means runs shutDown, which saves the inputs and
// then announces shuttingDown().
//
// The window knows no other window: a generation run reports to the slots
// below, and the program's wiring connects them.

#include <QMainWindow>

#include "generation/GenerationRun.h"
#include "shell/OwnerInputs.h"
#include "shell/gui/MainWindowControls.h"

namespace corvane {

class AnchorLayout;
class OwnerInputState;
class SettingsStore;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `settings` (read once at the program's start) must outlive the window.
    explicit MainWindow(SettingsStore& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The settings of the run, for the parts attached to the window.
    SettingsStore& settings() const { return m_settings; }
    // Every control, for the parts that read or drive them (run, result list, menus).
    const MainWindowControls& controls() const { return m_controls; }
    // Keeps a control at its distances to chosen edges of the central area on resize.
    AnchorLayout& anchors() { return *m_anchors; }

    // The owner's name, sex and birth date, shared with every window that shows them.
    OwnerInputState& ownerInputs() const { return *m_ownerInputs; }
    // The inputs of a run as the boxes hold them.
    GenerationRequest generationRequest() const;

    // Boxes and drop-down follow the selected name length; ends with the focus in box 1.
    void applyNameLengthLayout();
    // Takes the owner row into the shared owner inputs and writes them.
    void saveOwnerInputs();
    // Saves the inputs and the window state in one write; runs once, whatever closed the window.
    void shutDown();

    // Pane 1 of the status bar.
    void showStatusText(const QString& text);

    // What a generation run reports.
    void showRunStarted();
    void showCleanedFixedCharacters(const QStringList& texts);
    void showCleanedRegionPrefix(const QString& text);
    void showCleanedIndustrySuffix(const QString& text);
    void showEmptiedList();
    // "从结果里筛选" and "查看各名称属性" hide: the list they work on is gone (or no longer fits the inputs).
    void hideResultButtons();
    void showProgress(int position);
    void showGenerateCaption(const QString& caption);
    void showRunFinished();
    // A rebuild of the list: only Generate waits, the list stays usable.
    void showRebuildStarted();
    // Generate and help wait while the combination window is open.
    void showCombinationWindowOpen(bool open);
    // The owner's name is wanted before a run.
    void focusOwnerName();

signals:
    // The five-element picture was clicked: opens the balance window.
    void fiveElementPictureClicked();
    // Start-up is done: background tasks (the content-server probe) may start now.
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
    void showOwnerInputs();
    OwnerInputs ownerRow() const;
    void showSettingsNotice();
    void applyStoredWindowState();
    void connectControls();
    void toggleMaximised();

    SettingsStore& m_settings;
    MainWindowControls m_controls;
    AnchorLayout* m_anchors = nullptr;
    OwnerInputState* m_ownerInputs = nullptr;
    bool m_shutDownDone = false;
};

}  // namespace corvane
