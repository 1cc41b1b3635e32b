#pragma once
// "计算器" and "记事本": the desktop's own calculator and text editor. When none
// can be started, a notice says so and names the programs looked for.

#include <QStringList>

class QWidget;

namespace corvane {

// Common calculators and editors of Linux desktops, in the order they are tried.
QStringList calculatorPrograms();
QStringList textEditorPrograms();

// Starts the first of `programs` found on the PATH that will start; returns its
// name ("" when none is installed or none would start). When the one started
// ends with an error at once, a notice names it and `subject`.
QString startFirstInstalledProgram(const QStringList& programs, const QString& subject, QWidget* parent);

void startCalculator(QWidget* parent);
// The first installed editor, else the desktop's opener on a new empty text
// file in the temporary folder; that file is removed again when nothing opens it.
void startTextEditor(QWidget* parent);

}  // namespace corvane
