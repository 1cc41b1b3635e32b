/*
 * Attaches the generation run to a new main window and opens the balance window whenever its
 * five-element picture is clicked.
 */
#include "shell/MainWindowParts.h"

#include "balance/BalanceWindow.h"
#include "generation/GenerationController.h"
#include "shell/MainWindow.h"

namespace corvane {

void attachMainWindowParts(MainWindow& window)
{
    attachGenerationRun(window);
    // The window is also the connection's context, so the captured reference is used only while
    // the window exists.
    QObject::connect(&window, &MainWindow::fiveElementPictureClicked, &window,
                     [&window] { openBalanceWindow(&window); });
}

}  // namespace corvane
