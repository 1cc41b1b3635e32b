#pragma once
// The one QApplication of the benchmark program, made by whichever window
// benchmark runs first (offscreen unless QT_QPA_PLATFORM says otherwise).

#include <QApplication>

QApplication& benchApplication();
