#pragma once
// "使用帮助": how a naming job goes, shown by the menu, the toolbar and the
// main window's help button.

#include <string_view>

class QWidget;

namespace corvane {

extern const std::string_view kHelpText;

// A modal box (question icon, title "使用帮助"); returns when the user closes it.
void showHelpText(QWidget* parent);

}  // namespace corvane
