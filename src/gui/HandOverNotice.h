#pragma once
// The notice that another program did not take over (no browser, text editor,
// calculator or file manager answered), and the notice of a finished export.
//
// Both are titled "提示" with the information icon. Each shows the address or
// path as selectable text and a button "复制" that puts it on the clipboard, so
// the user can open it by hand. The export notice adds "打开所在文件夹".

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QPushButton;

namespace corvane {

class HandOverNotice : public QMessageBox {
    Q_OBJECT
public:
    // `text` is shown as it stands and holds `target`, which "复制" copies.
    HandOverNotice(const QString& text, const QString& target, QWidget* parent = nullptr);

    QString target() const { return m_target; }
    QPushButton* copyButton() const { return m_copy; }
    // "打开所在文件夹", when asked for (null otherwise); it closes the notice.
    QPushButton* folderButton() const { return m_folder; }
    QPushButton* addFolderButton();

private:
    QString m_target;
    QPushButton* m_copy = nullptr;
    QPushButton* m_folder = nullptr;
};

// What could not be opened, in the user's words: `subject` names the page or
// file ("软件主页", "导出列表.txt"), `target` is its address or path.
QString pageNotOpenedText(const QString& subject, const QString& address);
QString fileNotOpenedText(const QString& subject, const QString& path);
QString folderNotOpenedText(const QString& path);
// None of `programs` (the ones looked for) is installed, or the one started
// (`program`, its path) ended with an error at once.
QString programNotFoundText(const QString& subject, const QStringList& programs);
QString programFailedText(const QString& subject, const QString& program);

// Shows the notice and waits until it is closed.
void showHandOverFailure(QWidget* parent, const QString& text, const QString& target);

// "已导出到 " and the file's full path; `opened` false adds that no program
// opened the file. "打开所在文件夹" opens the folder, with the failure notice when
// that does not happen either. Waits until the notice is closed.
void showExportNotice(QWidget* parent, const QString& path, bool opened);

}  // namespace corvane
