#pragma once
// Shared pieces of the online window tests: a started program (main window with
// its parts, waiting for the line probe) and a watch that answers modal boxes.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramWiring.h"
#include "online/gui/LineMenu.h"
#include "online/gui/StartUpProbe.h"
#include "shell/gui/MainWindow.h"

namespace corvane {
class SettingsStore;
}

namespace corvane::testing {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool mainWindowMinimised = false;
};

// Answers every modal message box with `button` while it lives and records what
// it saw; unlike a one-shot answer it never outlives its test.
class MessageBoxWatch {
public:
    explicit MessageBoxWatch(QMessageBox::StandardButton button, QWidget* mainWindow = nullptr)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, button, mainWindow] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            m_seen.push_back({box->windowTitle(), box->text(), box->icon(),
                              mainWindow && (mainWindow->windowState() & Qt::WindowMinimized)});
            if (QAbstractButton* clicked = box->button(button)) clicked->click();
            else box->done(button);
        });
        m_timer.start();
    }
    const std::vector<SeenBox>& seen() const { return m_seen; }

private:
    QTimer m_timer;
    std::vector<SeenBox> m_seen;
};

// The desktop program's main window with every part attached, shown; the
// start-up tasks (content service, line probe) run from the event loop.
class StartedProgram {
public:
    explicit StartedProgram(SettingsStore& settings, const MainWindowPartsOptions& options = {}) : m_window(settings)
    {
        attachMainWindowParts(m_window, options);
        m_window.show();
    }

    MainWindow& window() { return m_window; }
    LineMenu& lineMenu() { return *lineMenuOf(m_window); }
    StartUpProbe* probe() { return startUpProbeOf(m_window); }

    // Waits until the probe has decided and the version file has been read
    // (the update check of the start has then run).
    bool waitForProbe()
    {
        return QTest::qWaitFor([this] { return probe() && probe()->isVersionFileRead(); }, 15000);
    }

    // The checked items of "自动选择", "线路一", "线路二", "线路三".
    std::vector<bool> checkMarks()
    {
        std::vector<bool> marks;
        for (auto item : {LineMenuItem::Automatic, LineMenuItem::Line1, LineMenuItem::Line2, LineMenuItem::Line3})
            marks.push_back(lineMenu().action(item)->isChecked());
        return marks;
    }

private:
    MainWindow m_window;
};

}  // namespace corvane::testing
