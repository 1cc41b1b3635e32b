#pragma once

namespace corvane {

class MainWindow;

// Attaches every part of the program that works through the main window (the
// generation run and the result list, the menus and the toolbar, the balance
// window's opener, the start-up tasks) to a newly constructed window. The
// desktop program calls it right after constructing the window, before the
// event loop runs.
void attachMainWindowParts(MainWindow& window);

}  // namespace corvane
