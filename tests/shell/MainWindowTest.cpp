#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "platform/IniFile.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"

using corvane::MainWindow;
using corvane::MainWindowControls;
using corvane::testing::readWholeFile;
using corvane::testing::TemporaryHome;
namespace keys = corvane::settingKeys;

namespace {

void leave(QWidget* box)
{
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &focusOut);
}

// Distances of a control to the four edges of its parent.
struct Margins {
    int left, top, right, bottom;
    bool operator==(const Margins&) const = default;
};

Margins marginsOf(const QWidget* control)
{
    const QRect box = control->geometry();
    const QSize area = control->parentWidget()->size();
    return {box.left(), box.top(), area.width() - box.x() - box.width(), area.height() - box.y() - box.height()};
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private:
    std::unique_ptr<TemporaryHome> m_home;

    void store(std::string_view key, const QString& value)
    {
        m_home->settings().write(corvane::SettingsSection, key, corvane::toGbk(value));
    }

    QString stored(std::string_view key) const
    {
        return corvane::toQString(m_home->settings().value(corvane::SettingsSection, key, "<absent>"));
    }

    QString settingsFileText() const { return corvane::toQString(readWholeFile(m_home->settings().filePath())); }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void firstStartShowsDefaultsAndFirstCloseWritesThem()
    {
        const QDate today = QDate::currentDate();
        {
            MainWindow window(m_home->settings());
            QSignalSpy startUpTasks(&window, &MainWindow::startUpTasksDue);
            const MainWindowControls& c = window.controls();
            QCOMPARE(window.windowTitle(), QStringLiteral("Corvane v19.6"));
            QVERIFY(window.windowState() & Qt::WindowMaximized);
            QCOMPARE(c.regionPrefix->text(), QStringLiteral("苏州"));
            QCOMPARE(c.industrySuffix->text(), QStringLiteral("软件有限公司"));
            QCOMPARE(c.nameLength->currentText(), QStringLiteral("二字"));
            QCOMPARE(c.sex->currentText(), QStringLiteral("男"));
            QCOMPARE(c.birthYear->count(), 82);
            QCOMPARE(c.birthYear->currentText(), QString::number(today.year()));
            QCOMPARE(c.birthMonth->currentText(), QString::number(today.month()));
            QCOMPARE(c.birthDay->currentText(), QString::number(today.day()));
            QCOMPARE(c.birthHour->currentText(), QStringLiteral("0"));
            QCOMPARE(c.birthHour->itemText(24), QStringLiteral("未知"));
            QVERIFY(c.autoOneMode->isChecked());
            QVERIFY(c.filterButton->isHidden() && c.attributesButton->isHidden());
            QVERIFY(!c.helpButton->isHidden() && !c.generateButton->isHidden());
            QVERIFY(c.progressBar->isHidden());
            QCOMPARE(c.progressBar->pos(), QPoint(7, 441));
            QCOMPARE(window.focusWidget(), c.fixedCharacters[0]);

            for (QLineEdit* input : {c.regionPrefix, c.industrySuffix, c.fixedCharacters[0], c.fixedCharacters[4]}) {
                QCOMPARE(input->font().pointSize(), 10);
                // An installed Song-style family; a missing one would fall back to sans serif.
                const QString family = input->font().family();
                QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
                QVERIFY2(family == QStringLiteral("宋体") || family == QStringLiteral("SimSun") ||
                             family.contains(QStringLiteral("Serif CJK SC")),
                         qPrintable(family));
                QCOMPARE(input->palette().color(QPalette::Text), QColor(255, 0, 0));
            }

            QVERIFY(startUpTasks.wait(1000));
            QVERIFY(QFileInfo(m_home->dataDirectory() / "Corvane").isDir());
            QVERIFY(QFileInfo(m_home->dataDirectory() / "用户注意.txt").isFile());
            QVERIFY(!QFileInfo::exists(QString::fromStdString(m_home->settings().filePath())));
            window.close();
        }
        const QString index = QString::number(today.year() - 1949) + "\r\n选项21=" + QString::number(today.month() - 1) +
                              "\r\n选项22=" + QString::number(today.day() - 1);
        QCOMPARE(settingsFileText(), "[Corvane]\r\n名称字数=0\r\n地区名=苏州\r\n类别名=软件有限公司\r\n"
                                     "A1=\r\nA2=\r\nA3=\r\nA4=\r\nA5=\r\n位置A=3\r\n选项18=" + index +
                                     "\r\n选项23=0\r\n老板姓名1=\r\n老板姓名2=\r\n选项sx=0\r\n");
    }

    // The data folder takes no file (as root, whom read-only folders do not stop:
    // the notice file's place is taken by a folder), so the settings move to the
    // fallback file: their values come along and the user is told, once.
    void settingsThatMoveComeAlongWithANotice_data()
    {
        QTest::addColumn<bool>("fallbackHeldTheUpdaterSection");
        QTest::newRow("no fallback file yet") << false;
        QTest::newRow("fallback file of the updater") << true;
    }
    void settingsThatMoveComeAlongWithANotice()
    {
        QFETCH(bool, fallbackHeldTheUpdaterSection);
        const std::filesystem::path data = m_home->dataDirectory();
        const std::filesystem::path fallback = m_home->root() / "config" / "Kelvimar.txt";
        corvane::testing::writeWholeFile(data / "Tavemosoft.p", corvane::toGbk(QStringLiteral(
                                                                   "[Corvane]\r\n地区名=杭州\r\n老板姓名1=王\r\n")));
        if (fallbackHeldTheUpdaterSection)
            corvane::testing::writeWholeFile(fallback, corvane::toGbk(QStringLiteral("[软件升级]\r\n窗口标题=Corvane\r\n")));
        std::filesystem::remove(data / "用户注意.txt");
        std::filesystem::create_directory(data / "用户注意.txt");

        QStringList seen;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            }
        });
        answer.start(10);
        MainWindow window(m_home->reopenSettings());
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 5000);
        QVERIFY2(seen[0].startsWith(QStringLiteral("提示|")), qPrintable(seen[0]));
        QVERIFY2(seen[0].contains(QStringLiteral("Tavemosoft.p")) && seen[0].contains(QStringLiteral("Kelvimar.txt")),
                 qPrintable(seen[0]));
        QCOMPARE(window.controls().regionPrefix->text(), QStringLiteral("杭州"));
        QCOMPARE(window.controls().ownerSurname->text(), QStringLiteral("王"));
        QCOMPARE(QString::fromStdString(m_home->settings().filePath()), QString::fromStdString(fallback.string()));
        if (fallbackHeldTheUpdaterSection)
            QCOMPARE(corvane::toQString(corvane::readIniValue(fallback.string(), corvane::toGbk(QStringLiteral("软件升级")),
                                                             corvane::toGbk(QStringLiteral("窗口标题")), "")),
                     QStringLiteral("Corvane"));
        QTest::qWait(100);
        QCOMPARE(seen.size(), 1);
    }

    void storedNameLengthLaysOutTheRow_data()
    {
        QTest::addColumn<QString>("storedItem");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("hintEnding");
        QTest::newRow("two") << "0" << 0 << QStringLiteral("，如不限制任何字请留空");
        QTest::newRow("three") << "1" << 1 << QStringLiteral("，如不限制请留空");
        QTest::newRow("four") << "2" << 2 << QStringLiteral("”");
        QTest::newRow("outside the list") << "7" << 0 << QStringLiteral("，如不限制任何字请留空");
    }

    void storedNameLengthLaysOutTheRow()
    {
        QFETCH(QString, storedItem);
        QFETCH(int, item);
        QFETCH(QString, hintEnding);
        store(keys::NameLength, storedItem);
        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        QCOMPARE(c.nameLength->currentIndex(), item);
        for (int box = 0; box < 5; ++box) QCOMPARE(c.fixedCharacters[box]->isHidden(), box >= item + 2);
        QCOMPARE(c.nameLength->x(), (std::array{207, 253, 304})[item]);
        QCOMPARE(c.fixedCharacterHint->x(), (std::array{272, 318, 369})[item]);
        QVERIFY2(c.fixedCharacterHint->text().endsWith(hintEnding), qPrintable(c.fixedCharacterHint->text()));
        QCOMPARE(window.focusWidget(), c.fixedCharacters[0]);

        // Choosing another length lays the row out again.
        c.nameLength->setCurrentIndex((item + 1) % 3);
        QCOMPARE(c.nameLength->x(), (std::array{207, 253, 304})[(item + 1) % 3]);
        QCOMPARE(c.fixedCharacters[3]->isHidden(), (item + 1) % 3 != 2);
    }

    void ownerInputsAreWrittenOnChange()
    {
        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        QTest::keyClick(c.sex, Qt::Key_Down);
        QCOMPARE(stored(keys::Sex), QStringLiteral("1"));
        QCOMPARE(window.focusWidget(), c.birthYear);
        QCOMPARE(stored(keys::BirthYear), QString::number(QDate::currentDate().year() - 1949));

        QTest::keyClick(c.birthYear, Qt::Key_End);
        QCOMPARE(stored(keys::BirthYear), QStringLiteral("81"));
        QTest::keyClick(c.birthHour, Qt::Key_End);
        QCOMPARE(stored(keys::BirthHour), QStringLiteral("24"));

        c.ownerSurname->setText(QStringLiteral("张"));
        c.ownerGivenName->setText(QStringLiteral("三"));
        QCOMPARE(stored(keys::OwnerSurname), QStringLiteral(""));
        leave(c.ownerSurname);
        QCOMPARE(stored(keys::OwnerSurname), QStringLiteral("张"));
        QCOMPARE(stored(keys::OwnerGivenName), QStringLiteral("三"));
        QCOMPARE(stored(keys::RegionName), QStringLiteral("<absent>"));  // the other inputs wait for the close
    }

    void valuesSurviveCloseAndStart()
    {
        store(keys::WindowState, QStringLiteral("0"));
        QSignalSpy* shuttingDown = nullptr;
        {
            MainWindow window(m_home->settings());
            shuttingDown = new QSignalSpy(&window, &MainWindow::shuttingDown);
            const MainWindowControls& c = window.controls();
            c.regionPrefix->setText(QStringLiteral(" 上海 = 浦东 "));
            c.industrySuffix->setText(QStringLiteral("科技有限公司"));
            c.fixedCharacters[0]->setText(QStringLiteral("美"));
            c.fixedCharacters[4]->setText(QStringLiteral("五"));
            QTest::keyClick(c.nameLength, Qt::Key_Down);
            QTest::keyClick(c.birthMonth, Qt::Key_Home);
            c.ownerGivenName->setText(QStringLiteral("四"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Closed as the window manager's close box does; the given name was never
            // left, so only the close saves it.
            QCloseEvent close;
            QApplication::sendEvent(window.windowHandle(), &close);
            QVERIFY(window.isHidden());
            QCOMPARE(shuttingDown->count(), 1);
        }
        QCOMPARE(shuttingDown->count(), 1);  // shutDown runs once
        delete shuttingDown;
        QCOMPARE(stored(keys::WindowState), QStringLiteral("0"));

        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        QCOMPARE(c.regionPrefix->text(), QStringLiteral("上海 = 浦东"));
        QCOMPARE(c.industrySuffix->text(), QStringLiteral("科技有限公司"));
        QCOMPARE(c.fixedCharacters[0]->text(), QStringLiteral("美"));
        QCOMPARE(c.fixedCharacters[4]->text(), QStringLiteral("五"));
        QCOMPARE(c.nameLength->currentIndex(), 1);
        QCOMPARE(c.birthMonth->currentIndex(), 0);
        QCOMPARE(c.ownerGivenName->text(), QStringLiteral("四"));
        QVERIFY(!(window.windowState() & Qt::WindowMaximized));
    }

    void handEditedValuesAreShownAndWrittenBack()
    {
        store(keys::RegionName, QString());
        store(keys::BirthHour, QStringLiteral("99"));
        store(keys::Sex, QStringLiteral("1"));
        {
            MainWindow window(m_home->settings());
            const MainWindowControls& c = window.controls();
            QCOMPARE(window.focusWidget(), c.regionPrefix);  // an empty region prefix keeps the focus
            QCOMPARE(c.birthHour->currentIndex(), 0);  // a stored index outside the list selects the default
            QCOMPARE(c.sex->currentText(), QStringLiteral("女"));
            store(keys::Sex, QStringLiteral("0"));  // changed while the program runs: the close writes its own
        }
        QCOMPARE(stored(keys::RegionName), QString());
        QCOMPARE(stored(keys::BirthHour), QStringLiteral("0"));  // ... and the default is what is saved
        QCOMPARE(stored(keys::Sex), QStringLiteral("1"));
    }

    void nameBoxesHoldNoMoreThanARealNamePart()
    {
        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        for (QLineEdit* box : {c.regionPrefix, c.industrySuffix, c.fixedCharacters[0]}) {
            box->setText(QString(5000, QChar(u'苏')));
            QCOMPARE(box->text().size(), 50);
        }
    }

    void editsOfTheInputsHideTheResultButtons()
    {
        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        auto showButtons = [&c] {
            c.filterButton->show();
            c.attributesButton->show();
        };
        auto hidden = [&c] { return c.filterButton->isHidden() && c.attributesButton->isHidden(); };
        for (int box = 0; box < 4; ++box) {
            showButtons();
            c.fixedCharacters[box]->setText(QStringLiteral("美"));
            QVERIFY2(hidden(), qPrintable(QString::number(box + 1)));
        }
        showButtons();
        c.fixedCharacters[4]->setText(QStringLiteral("美"));
        c.regionPrefix->setText(QStringLiteral("北京"));
        QVERIFY(!hidden());
        QTest::keyClick(c.nameLength, Qt::Key_Down);
        QVERIFY(hidden());
    }

    void modeButtonsShowTheirTexts()
    {
        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        QTest::mouseClick(c.combinationMode, Qt::LeftButton);
        QCOMPARE(c.statusPane->text(),
                 QStringLiteral("组合模式：将您自行输入的汉字组合生成公司名，比如输入‘美达易’将产生‘美达、美易、易达’等组合。"));
        QTest::mouseClick(c.autoTwoMode, Qt::LeftButton);
        QCOMPARE(c.statusPane->text(),
                 QStringLiteral("自动模式2：由软件根据您设置每次自动生成300来个公司名；觉得不满意可重复生成，名称总量达到五十多万个。"));
        QTest::mouseClick(c.autoOneMode, Qt::LeftButton);
        QCOMPARE(c.statusPane->text(),
                 QStringLiteral("自动模式1：由软件根据您设置每次自动生成2000多个公司名；觉得不满意可重复生成，名称总量达到一百多万个。"));
    }

    void resizingKeepsTheDistances()
    {
        store(keys::WindowState, QStringLiteral("0"));
        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* area = window.centralWidget();
        QCOMPARE(area->size(), QSize(754, 488));
        const QList<QWidget*> anchored = {c.resultList,  c.generateButton, c.filterButton,     c.attributesButton,
                                          c.helpButton,  c.autoOneMode,    c.combinationMode,  c.progressBar,
                                          c.topRightPicture, c.windowStateHotSpot, c.ownerRowLine, c.leftEdgeLine,
                                          c.rightEdgeLine, c.regionPrefix};
        QList<Margins> before;
        QList<QSize> sizes;
        for (QWidget* control : anchored) {
            before << marginsOf(control);
            sizes << control->size();
        }

        window.resize(window.width() + 300, window.height() + 200);
        QTRY_COMPARE(area->size(), QSize(1054, 688));
        // Which distances stay, by control: left, top, right, bottom; and whether the size stays.
        struct Rule {
            bool left, top, right, bottom, sameSize;
        };
        const Rule rules[] = {
            {true, true, true, true, false},     // result list: stretched both ways
            {false, false, true, true, true},    // the four buttons
            {false, false, true, true, true},  {false, false, true, true, true}, {false, false, true, true, true},
            {true, false, false, true, true},    // mode buttons
            {true, false, false, true, true},
            {true, false, true, true, false},    // progress bar: stretched across
            {false, true, true, false, true},    // picture and hot spot
            {false, true, true, false, true},
            {true, true, true, false, false},    // line under the owner row
            {true, true, false, true, false},    // left edge line
            {false, true, true, true, false},    // right edge line
            {true, true, false, false, true},    // not anchored: stays put
        };
        for (int i = 0; i < anchored.size(); ++i) {
            const Margins now = marginsOf(anchored[i]);
            const Rule& rule = rules[i];
            const QString name = QString::number(i);
            if (rule.left) QVERIFY2(now.left == before[i].left, qPrintable(name));
            if (rule.top) QVERIFY2(now.top == before[i].top, qPrintable(name));
            if (rule.right) QVERIFY2(now.right == before[i].right, qPrintable(name));
            if (rule.bottom) QVERIFY2(now.bottom == before[i].bottom, qPrintable(name));
            QVERIFY2((anchored[i]->size() == sizes[i]) == rule.sameSize, qPrintable(name));
        }
        QCOMPARE(c.resultList->width(), 1054 - 16);
    }

    void picturesAnswerClicks()
    {
        store(keys::WindowState, QStringLiteral("0"));
        MainWindow window(m_home->settings());
        const MainWindowControls& c = window.controls();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy fiveElements(&window, &MainWindow::fiveElementPictureClicked);
        QTest::mouseClick(c.fiveElementPicture, Qt::LeftButton);
        QCOMPARE(fiveElements.count(), 1);
        QVERIFY(!c.fiveElementPicture->pixmap().isNull() && !c.topRightPicture->pixmap().isNull());

        QTest::mouseClick(c.windowStateHotSpot, Qt::LeftButton);
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        QTest::mouseClick(c.windowStateHotSpot, Qt::LeftButton);
        QVERIFY(!(window.windowState() & Qt::WindowMaximized));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
