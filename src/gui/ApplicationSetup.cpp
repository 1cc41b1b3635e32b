#include "gui/ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <unistd.h>

namespace corvane {
namespace {

// Qt's own catalogues (Debian package qt6-translations-l10n): the standard
// buttons and dialogs, print and print preview, and the web view's menu.
const QString kQtCatalogues[] = {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qtwebengine_zh_CN")};

// Installs the catalogues found; without the package Qt's words stay English.
void loadQtTranslations(QApplication& application)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : kQtCatalogues) {
        auto* translator = new QTranslator(&application);
        if (translator->load(catalogue, folder)) QCoreApplication::installTranslator(translator);
        else delete translator;
    }
}

}  // namespace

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
    // Lets the desktop match the program's windows to its menu entry (and its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    loadQtTranslations(application);
    // Without an explicit Simplified Chinese family, a C.UTF-8 locale draws
    // Japanese letterforms for shared ideographs.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    application.setFont(font);
}

}  // namespace corvane
