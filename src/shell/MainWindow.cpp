#include "shell/MainWindow.h"

#include "platform/QtText.h"
#include "shell/ProductInfo.h"

namespace corvane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(toQString(ProductTitle));
    resize(760, 560);
}

}  // namespace corvane
