/*
 * Smoke-tests the assembled application. One check builds a main window on a temporary home,
 * attaches its parts and verifies its title, the Chinese application font and that the
 * five-element picture opens the balance window. The other verifies that Qt's own dialogs and the
 * web view's actions come out translated. QTEST_MAIN calls initMain before the application object
 * exists, so the environment is prepared before Qt starts, and initTestCase then configures the
 * live application once for both tests.
 */
#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTableView>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "app/ProgramWiring.h"
#include "gui/ApplicationSetup.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"

class ApplicationSmokeTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }

    void mainWindowOpensWithTitleAndChineseFont()
    {
        corvane::testing::TemporaryHome home;  // the window reads and writes its settings there
        corvane::MainWindow window(home.settings());
        // Attaching the parts gives the result list its model and connects the five-element
        // picture's click; the checks further down depend on both.
        corvane::attachMainWindowParts(window);
        window.show();
        // Waiting until the window is exposed means the title check and the mouse click act on a
        // window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Corvane v19.6"));
        QVERIFY(QApplication::font().family().contains(QStringLiteral("CJK SC")));

        // The attached parts: the result list has its model, the five-element picture opens its window.
        QVERIFY(window.controls().resultList->model());
        QTest::mouseClick(window.controls().fiveElementPicture, Qt::LeftButton);
        // The balance window is looked up by object name among the main window's descendants, so
        // it must be created with the main window as its ancestor.
        auto* balance = window.findChild<QWidget*>(QStringLiteral("BalanceWindow"));
        QVERIFY(balance && balance->isVisible());
    }

    // Qt's own dialogs and the web view's right-click menu speak Chinese, as the program does.
    void qtsOwnWordsAreChinese()
    {
        // Four standard buttons are requested only so that each translated caption can be read
        // back; the title and text play no part in the checks.
        QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("x"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        // A default-constructed preview dialog is enough to read its translated title.
        QCOMPARE(QPrintPreviewDialog().windowTitle(), QStringLiteral("打印预览"));
        QWebEngineView view;
        // The web view's actions show whether the web engine's translations were loaded as well as
        // those of the Qt widgets.
        QCOMPARE(view.pageAction(QWebEnginePage::Back)->text(), QStringLiteral("后退"));
        QCOMPARE(view.pageAction(QWebEnginePage::Copy)->text(), QStringLiteral("复制"));
    }
};

QTEST_MAIN(ApplicationSmokeTest)
#include "ApplicationSmokeTest.moc"
