#pragma once
// The one place that knows every window: it attaches the windows of each area
// to a main window and connects what they report to what the main window shows.

namespace corvane {

class GenerationController;
class MainWindow;
class ResultListMenu;

// Attaches the generation run and the result list, the balance window's opener,
// the duplicate-name query of the result list's menu and the start-up tasks
// (among them the registry file of the built-in content service, from the
// settings) to a newly constructed main window. The desktop
// program calls it right after constructing the window, before the event loop.
void attachMainWindowParts(MainWindow& window);

// The generation run attached to the window, or null.
GenerationController* generationControllerOf(const MainWindow& window);
// The result list's menu and double click, or null.
ResultListMenu* resultListMenuOf(const MainWindow& window);

}  // namespace corvane
