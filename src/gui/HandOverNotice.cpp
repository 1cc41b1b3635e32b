/*
 * Builds the plain-text message boxes that report a failed hand-over to another program or a
 * finished export, and shows them modally. The text builders put the address or path last in the
 * message. The same string goes to HandOverNotice as its target, which "复制" copies without closing
 * the box. showExportNotice adds the folder button before exec() and reads clickedButton()
 * afterwards to decide whether to call openFolder.
 */
#include "gui/HandOverNotice.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>

#include "gui/LinkOpener.h"
#include "gui/QtText.h"
#include "text/MessageTitles.h"

namespace corvane {

HandOverNotice::HandOverNotice(const QString& text, const QString& target, QWidget* parent)
    : QMessageBox(QMessageBox::Information, toQString(NoticeTitle), text, QMessageBox::Ok, parent), m_target(target)
{
    setObjectName(QStringLiteral("handOverNotice"));
    // Plain text, so an address or path holding "<" or "&" is shown as typed rather than read as
    // rich text.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    m_copy = addButton(QStringLiteral("复制"), QMessageBox::ActionRole);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    // A message box closes on any of its buttons; "复制" keeps it open.
    disconnect(m_copy, &QAbstractButton::clicked, nullptr, nullptr);
    // Copies only the target, not the whole message; the box stays open so the user can still read
    // it or press another button.
    connect(m_copy, &QAbstractButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(m_target); });
    setDefaultButton(QMessageBox::Ok);
    // Enter and Esc both close through Ok, so clickedButton() is Ok unless another button was
    // pressed.
    setEscapeButton(QMessageBox::Ok);
}

QPushButton* HandOverNotice::addFolderButton()
{
    // Creates the button only on the first call; later calls return the same one.
    if (!m_folder) {
        m_folder = addButton(QStringLiteral("打开所在文件夹"), QMessageBox::ActionRole);
        m_folder->setObjectName(QStringLiteral("folderButton"));
    }
    return m_folder;
}

QString pageNotOpenedText(const QString& subject, const QString& address)
{
    return QStringLiteral("没有打开%1：找不到能打开网页的浏览器。\n\n可以复制下面的地址，粘贴到浏览器的地址栏里：\n%2")
        .arg(subject, address);
}

QString fileNotOpenedText(const QString& subject, const QString& path)
{
    return QStringLiteral("没有打开%1：找不到能打开它的程序。\n\n文件在下面的位置，可以复制路径后自己打开：\n%2")
        .arg(subject, path);
}

QString folderNotOpenedText(const QString& path)
{
    return QStringLiteral("没有打开文件夹：找不到能打开文件夹的程序。\n\n可以复制下面的位置，在文件管理器里打开：\n%1").arg(path);
}

QString programNotFoundText(const QString& subject, const QStringList& programs)
{
    return QStringLiteral("没有打开%1：本机没有安装能用的程序。\n\n安装下面任意一个以后就可以使用：\n%2")
        .arg(subject, programs.join(QLatin1Char(' ')));
}

QString programFailedText(const QString& subject, const QString& program)
{
    return QStringLiteral("没有打开%1：下面的程序启动后出错退出了。\n%2").arg(subject, program);
}

void showHandOverFailure(QWidget* parent, const QString& text, const QString& target)
{
    HandOverNotice notice(text, target, parent);
    notice.exec();
}

void showExportNotice(QWidget* parent, const QString& path, bool opened)
{
    QString text = QStringLiteral("已导出到 ") + path;
    if (!opened) text += QStringLiteral("\n\n找不到能打开它的程序，可以打开所在文件夹，或复制路径后自己打开。");
    HandOverNotice notice(text, path, parent);
    QPushButton* folder = notice.addFolderButton();
    notice.exec();
    // Only the folder button leads here, and openFolder shows its own failure notice when no file
    // manager answers. For "/home/u/a.txt" the folder opened is "/home/u".
    if (notice.clickedButton() == folder) openFolder(parent, QFileInfo(path).absolutePath());
}

}  // namespace corvane
