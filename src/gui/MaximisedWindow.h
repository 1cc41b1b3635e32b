#pragma once
// Showing a window maximised so that the window manager keeps it maximised.

class QWidget;

namespace corvane {

// Shows `window` maximised (and brings it forward when it was open already).
// A web view sets up its drawing surface when its page starts; if that happens
// while its window is on screen, Qt rebuilds the native window and a window
// manager such as openbox forgets the maximised state. So every web view of the
// window starts its page first, without loading anything.
void showMaximisedWindow(QWidget& window);

}  // namespace corvane
