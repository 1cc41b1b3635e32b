#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/ProgramWiring.h"
#include "balance/gui/BalanceWindow.h"
#include "gui/ApplicationSetup.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/MainWindowControls.h"

using namespace corvane;

namespace {

std::string gbk(const char* utf8) { return utf8ToGbk(utf8); }
const std::string kSurnameKey = gbk("老板姓名1"), kHourKey = gbk("选项23");

}  // namespace

// The balance window as the program wires it to the main window.
class BalanceWiringTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { prepareApplicationEnvironment(); }

private:
    QTemporaryDir m_home;
    std::unique_ptr<SettingsStore> m_settings;

    template <typename T>
    static T* child(QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no child %s", name);
        return found;
    }

private slots:
    void initTestCase()
    {
        // Keep the settings file of the test run away from the user's own.
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
        setUpApplication(*qApp);
        m_settings = std::make_unique<SettingsStore>();
        QVERIFY(QString::fromStdString(m_settings->filePath()).startsWith(m_home.path()));
    }

    void opensFromTheMainWindowsFiveElementPicture()
    {
        MainWindow mainWindow(*m_settings);
        attachMainWindowParts(mainWindow);
        mainWindow.show();
        QLabel* picture = nullptr;
        for (QLabel* label : mainWindow.findChildren<QLabel*>())
            if (label->toolTip() == QStringLiteral("公司五行平衡取名法")) picture = label;
        QVERIFY(picture);
        QTest::mouseClick(picture, Qt::LeftButton);
        BalanceWindow* opened = nullptr;
        QTRY_VERIFY((opened = mainWindow.findChild<BalanceWindow*>()) && opened->isVisible());
        opened->close();
    }

    // Both windows show one copy of the owner's inputs: the last edit wins,
    // whichever window made it, and the main window's close keeps it.
    void anEditInTheBalanceWindowSurvivesTheMainWindowsClose()
    {
        m_settings->write(SettingsSection, kSurnameKey, gbk("王"));
        m_settings->write(SettingsSection, kHourKey, "24");  // the main window's "unknown" hour
        {
            MainWindow mainWindow(*m_settings);
            attachMainWindowParts(mainWindow);
            mainWindow.show();
            BalanceWindow* window = openBalanceWindow(mainWindow.ownerInputs(), &mainWindow);
            auto* surname = child<QLineEdit>(window, "surname");
            surname->setFocus();
            surname->end(false);
            QTest::keyClicks(surname, QStringLiteral("Z"));
            QCOMPARE(mainWindow.controls().ownerSurname->text(), QStringLiteral("王Z"));  // shown at once
            window->close();
            QCOMPARE(m_settings->value(SettingsSection, kSurnameKey, ""), gbk("王Z"));
        }
        QCOMPARE(m_settings->value(SettingsSection, kSurnameKey, ""), gbk("王Z"));
        // A value the balance window cannot show stays until the user picks another.
        QCOMPARE(m_settings->value(SettingsSection, kHourKey, ""), std::string("24"));

        // And the other way round: the main window's edit shows in an open balance window.
        MainWindow mainWindow(*m_settings);
        BalanceWindow* window = openBalanceWindow(mainWindow.ownerInputs(), &mainWindow);
        mainWindow.controls().ownerGivenName->setText(QStringLiteral("五"));
        mainWindow.saveOwnerInputs();
        QCOMPARE(child<QLineEdit>(window, "givenName")->text(), QStringLiteral("五"));
        window->close();
    }
};

QTEST_MAIN(BalanceWiringTest)
#include "BalanceWiringTest.moc"
