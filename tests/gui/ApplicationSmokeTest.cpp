#include <QFontInfo>
#include <QTableView>
#include <QtTest>

#include "app/ApplicationSetup.h"
#include "shell/gui/MainWindow.h"
#include "app/ProgramWiring.h"
#include "shell/TemporaryHome.h"

class ApplicationSmokeTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }

    void mainWindowOpensWithTitleAndChineseFont()
    {
        corvane::testing::TemporaryHome home;  // the window reads and writes its settings there
        corvane::MainWindow window;
        corvane::attachMainWindowParts(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Corvane v19.6"));
        QVERIFY(QApplication::font().family().contains(QStringLiteral("CJK SC")));

        // The attached parts: the result list has its model, the five-element picture opens its window.
        QVERIFY(window.controls().resultList->model());
        QTest::mouseClick(window.controls().fiveElementPicture, Qt::LeftButton);
        auto* balance = window.findChild<QWidget*>(QStringLiteral("BalanceWindow"));
        QVERIFY(balance && balance->isVisible());
    }
};

QTEST_MAIN(ApplicationSmokeTest)
#include "ApplicationSmokeTest.moc"
