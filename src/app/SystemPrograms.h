#pragma once
// "计算器" and "记事本": the desktop's own calculator and text editor.
// A program that cannot be started is not reported.

#include <QStringList>

namespace corvane {

// Common calculators and editors of Linux desktops, in the order they are tried.
QStringList calculatorPrograms();
QStringList textEditorPrograms();

// Starts the first of `programs` found on the PATH, detached; returns its name
// ("" when none is installed or it would not start).
QString startFirstInstalledProgram(const QStringList& programs);

void startCalculator();
// The first installed editor, else the desktop's opener on a new empty text file.
void startTextEditor();

}  // namespace corvane
