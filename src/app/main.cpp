#include <QApplication>

#include "app/ApplicationSetup.h"
#include "shell/MainWindow.h"

int main(int argc, char* argv[])
{
    corvane::prepareApplicationEnvironment();
    QApplication application(argc, argv);
    corvane::setUpApplication(application);
    corvane::MainWindow window;
    window.show();
    return application.exec();
}
