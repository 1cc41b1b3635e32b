#pragma once
// What every start of the desktop program (and every window test) sets up
// before the first window: the Chinese font, Qt's own words in Chinese and the
// headless-friendly flags.

class QApplication;

namespace corvane {

// Call before constructing QApplication.
void prepareApplicationEnvironment();
// Call right after constructing QApplication.
void setUpApplication(QApplication& application);

}  // namespace corvane
