#pragma once
// The program's message boxes: a question titled "询问" with Yes and No and the
// question icon, and a notice titled "提示" with the information icon.

#include <string_view>

class QWidget;

namespace corvane {

// True when the user answers Yes.
bool askQuestion(QWidget* parent, std::string_view gbkQuestion);
void showNotice(QWidget* parent, std::string_view gbkMessage);

}  // namespace corvane
