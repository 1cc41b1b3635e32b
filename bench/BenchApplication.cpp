#ifdef CORVANE_BENCH_GUI

#include "BenchApplication.h"

#include "gui/ApplicationSetup.h"

QApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "corvane-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        corvane::prepareApplicationEnvironment();
        auto* created = new QApplication(argc, argv);
        corvane::setUpApplication(*created);
        return created;
    }();
    return *application;
}

#endif  // CORVANE_BENCH_GUI
