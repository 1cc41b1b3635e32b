#include "app/SystemPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include "gui/HandOverNotice.h"
#include "gui/LinkOpener.h"
#include "gui/ProgramStarter.h"

namespace corvane {
namespace {

const QString kCalculatorSubject = QStringLiteral("计算器");
const QString kEditorSubject = QStringLiteral("记事本");

void showNoProgram(QWidget* parent, const QString& subject, const QStringList& programs)
{
    showHandOverFailure(parent, programNotFoundText(subject, programs), programs.join(QLatin1Char(' ')));
}

// "新建文本文档N.txt" with the first N not taken, or "" when all are.
QString newTextFilePath()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    for (int number = 1; number < 1000; ++number) {
        const QString path = folder.filePath(QStringLiteral("新建文本文档%1.txt").arg(number));
        if (!QFileInfo::exists(path)) return path;
    }
    return {};
}

// The new file goes again unless someone has written into it meanwhile.
void removeIfStillEmpty(const QString& path)
{
    if (QFileInfo(path).size() == 0) QFile::remove(path);
}

}  // namespace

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

QString startFirstInstalledProgram(const QStringList& programs, const QString& subject, QWidget* parent)
{
    for (const QString& program : programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) continue;
        auto failed = [window = QPointer<QWidget>(parent), subject, path] {
            showHandOverFailure(window.data(), programFailedText(subject, path), path);
        };
        if (startWatchedProgram(path, {}, failed)) return program;
    }
    return {};
}

void startCalculator(QWidget* parent)
{
    if (startFirstInstalledProgram(calculatorPrograms(), kCalculatorSubject, parent).isEmpty())
        showNoProgram(parent, kCalculatorSubject, calculatorPrograms());
}

void startTextEditor(QWidget* parent)
{
    if (!startFirstInstalledProgram(textEditorPrograms(), kEditorSubject, parent).isEmpty()) return;
    // No editor we know: a new empty text file for whatever the desktop opens text with.
    const QString path = newTextFilePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        showNoProgram(parent, kEditorSubject, textEditorPrograms());
        return;
    }
    file.close();
    auto failed = [window = QPointer<QWidget>(parent), path] {
        removeIfStillEmpty(path);
        showNoProgram(window.data(), kEditorSubject, textEditorPrograms());
    };
    if (handOverToDesktop(QUrl::fromLocalFile(path), failed)) return;
    removeIfStillEmpty(path);
    showNoProgram(parent, kEditorSubject, textEditorPrograms());
}

}  // namespace corvane
