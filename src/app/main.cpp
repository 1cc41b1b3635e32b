#include <QApplication>

#include "app/ProgramWiring.h"
#include "content/ContentService.h"
#include "gui/ApplicationSetup.h"
#include "gui/BackgroundJob.h"
#include "shell/SettingsStore.h"
#include "shell/gui/MainWindow.h"

int main(int argc, char* argv[])
{
    corvane::prepareApplicationEnvironment();
    QApplication application(argc, argv);
    corvane::setUpApplication(application);
    // Read once, before the first window: where the settings live decides everything the windows restore.
    corvane::SettingsStore settings;
    corvane::MainWindow window(settings);
    corvane::attachMainWindowParts(window);
    // Closing the main window ends the program, whatever other windows are open.
    QObject::connect(&window, &corvane::MainWindow::shuttingDown, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    const int result = application.exec();
    // No worker outlives the program: every window's job still working is cancelled and joined.
    corvane::waitForBackgroundJobs();
    // The built-in content service started with the start-up tasks.
    corvane::stopLocalContentService();
    return result;
}
