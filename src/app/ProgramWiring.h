#pragma once
// The one place that knows every window: it attaches the windows of each area
// to a main window and connects what they report to what the main window shows.

#include <string>

#include "content/ContentService.h"

namespace corvane {

class DictionaryWindow;
class GenerationController;
class LineMenu;
class MainWindow;
class ResultListMenu;
class StartUpProbe;
class UpdateOffer;

struct MainWindowPartsOptions {
    // Start the content service and the line probe with the start-up tasks
    // (off only to measure what they cost).
    bool contentServerProbe = true;
    // The port the built-in service tries first; when it is taken, any free one.
    int contentServicePort = kDefaultContentPort;
};

// Attaches the generation run and the result list with its menu and the windows
// it opens, the menu bar, the toolbar, the help button and the start-up
// tasks (content service with the registry file of the settings, line probe,
// update check) to a newly constructed main window. The desktop program calls
// it right after constructing the window, before the event loop.
void attachMainWindowParts(MainWindow& window, const MainWindowPartsOptions& options = {});

// A character link of a tools window: the dictionary window on that GBK
// character, which the window keeps; the toolbar's dictionary
// (openDictionaryAgain) opens on the last link's character again.
DictionaryWindow* openDictionaryForLink(MainWindow& window, const std::string& gbkCharacter);
DictionaryWindow* openDictionaryAgain(MainWindow& window);

// The generation run attached to the window, or null.
GenerationController* generationControllerOf(const MainWindow& window);
// The menu "访问线路设置", the line probe of the start (null until the start-up
// tasks ran) and the update check's windows.
LineMenu* lineMenuOf(const MainWindow& window);
StartUpProbe* startUpProbeOf(const MainWindow& window);
UpdateOffer* updateOfferOf(const MainWindow& window);
// The result list's menu and double click, or null.
ResultListMenu* resultListMenuOf(const MainWindow& window);

}  // namespace corvane
