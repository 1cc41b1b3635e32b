#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <unistd.h>

namespace corvane {

void prepareApplicationEnvironment()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The HTML view's sandbox refuses to start as root; the GPU is rarely there.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --lang=zh-CN");
}

void setUpApplication(QApplication& application)
{
    application.setApplicationName(QStringLiteral("Corvane"));
    application.setOrganizationName(QStringLiteral("Tavemo"));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Without an explicit Simplified Chinese family, a C.UTF-8 locale draws
    // Japanese letterforms for shared ideographs.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    application.setFont(font);
}

}  // namespace corvane
