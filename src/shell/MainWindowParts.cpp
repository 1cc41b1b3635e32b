#include "shell/MainWindowParts.h"

#include "shell/MainWindow.h"

namespace corvane {

void attachMainWindowParts(MainWindow& window)
{
    // Each part adds one line here, e.g. `attachGenerationRun(window);`.
    (void)window;
}

}  // namespace corvane
