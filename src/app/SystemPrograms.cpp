#include "app/SystemPrograms.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace corvane {

QStringList calculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"), QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
}

QStringList textEditorPrograms()
{
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
            QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("xed"), QStringLiteral("pluma"),
            QStringLiteral("leafpad")};
}

QString startFirstInstalledProgram(const QStringList& programs)
{
    for (const QString& program : programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) continue;
        if (QProcess::startDetached(path, {})) return program;
    }
    return {};
}

void startCalculator() { startFirstInstalledProgram(calculatorPrograms()); }

void startTextEditor()
{
    if (!startFirstInstalledProgram(textEditorPrograms()).isEmpty()) return;
    // No editor we know: a new empty text file for whatever the desktop opens text with.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    QString path;
    for (int number = 1; number < 1000; ++number) {
        path = QDir(folder).filePath(QStringLiteral("新建文本文档%1.txt").arg(number));
        if (!QFile::exists(path)) break;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
    file.close();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace corvane
