/*
 * Drives the balance window through its named child widgets under QtTest, with the settings file
 * kept in a temporary home directory. Each test clears the owner's stored inputs, opens the window
 * over an OwnerInputState read afresh from the settings, sets combo boxes and line edits, and
 * presses the measure button. Date choices are stored as list indexes and names as GBK text; they
 * are read when the window opens and are found written once a closed window has been destroyed.
 * Message boxes are answered ahead of time through answerNextMessageBox.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "balance/gui/BalanceWindow.h"
#include "gui/ApplicationSetup.h"
#include "gui/OwnerInputState.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "support/GuiTest.h"

using namespace corvane;

namespace {

std::string gbk(const char* utf8) { return utf8ToGbk(utf8); }
// The keys are GBK strings; the first four hold the year, month, day and hour list indexes, and
// the last two hold the surname and given name.
const std::string kYearKey = gbk("选项18"), kMonthKey = gbk("选项21"), kDayKey = gbk("选项22"), kHourKey = gbk("选项23");
const std::string kSurnameKey = gbk("老板姓名1"), kGivenNameKey = gbk("老板姓名2");

}  // namespace

class BalanceWindowTest : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application, so the environment is prepared
    // in time.
    static void initMain() { prepareApplicationEnvironment(); }

private:
    // The temporary home lives as long as the test object, so one settings file serves every test
    // function.
    QTemporaryDir m_home;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<OwnerInputState> m_owner;

    // The window over owner inputs read afresh from the settings, as at a start.
    BalanceWindow* openWindow()
    {
        // Replacing the input state re-reads the settings file, so values a test has just written
        // are what the window shows.
        m_owner = std::make_unique<OwnerInputState>(*m_settings);
        return openBalanceWindow(*m_owner);
    }

    // Widgets are found by object name; qFatal stops the whole run when one is missing, so a
    // renamed widget cannot pass unnoticed.
    template <typename T>
    static T* child(QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no child %s", name);
        return found;
    }

    void clearOwnerSettings()
    {
        for (const auto& key : {kYearKey, kMonthKey, kDayKey, kHourKey, kSurnameKey, kGivenNameKey})
            m_settings->remove(SettingsSection, key);
    }

private slots:
    // HOME and the XDG variables are set before setUpApplication and SettingsStore run, so the
    // settings path resolves inside the temporary directory, as the filePath check confirms.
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

    // QtTest calls init before every test function, so each one starts with no stored owner
    // inputs.
    void init() { clearOwnerSettings(); }

    void opensWithFilledListsAndTodaysDefaults()
    {
        BalanceWindow* window = openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("公司五行平衡取名法"));
        auto* year = child<QComboBox>(window, "year");
        auto* month = child<QComboBox>(window, "month");
        auto* day = child<QComboBox>(window, "day");
        auto* hour = child<QComboBox>(window, "hour");
        // The year list runs from 1949 to 2030, 82 entries. The default year index is today's year
        // minus 1949, capped at 81; month and day default to today's, and hour to 0.
        QCOMPARE(year->count(), 82);
        QCOMPARE(year->itemText(0), QStringLiteral("1949"));
        QCOMPARE(year->itemText(81), QStringLiteral("2030"));
        QCOMPARE(month->count(), 12);
        QCOMPARE(day->count(), 31);
        QCOMPARE(hour->count(), 24);
        QCOMPARE(hour->itemText(23), QStringLiteral("23"));
        const QDate today = QDate::currentDate();
        QCOMPARE(year->currentIndex(), std::min(today.year() - 1949, 81));
        QCOMPARE(month->currentIndex(), today.month() - 1);
        QCOMPARE(day->currentIndex(), today.day() - 1);
        QCOMPARE(hour->currentIndex(), 0);
        QVERIFY(child<QLineEdit>(window, "surname")->text().isEmpty());
        // Opening again while the window exists returns the same window.
        QCOMPARE(openBalanceWindow(*m_owner), window);  // one window at a time
        window->close();
    }

    void keepsItsInputsInTheSettingsFile()
    {
        // Stored values are indexes, not values: year 59 is 1949+59=2008, month 8 is 9, day 9 is
        // 10 and hour 15 is 15.
        m_settings->write(SettingsSection, kYearKey, "59");
        m_settings->write(SettingsSection, kMonthKey, "8");
        m_settings->write(SettingsSection, kDayKey, "9");
        m_settings->write(SettingsSection, kHourKey, "15");
        m_settings->write(SettingsSection, kSurnameKey, gbk("张"));
        m_settings->write(SettingsSection, kGivenNameKey, gbk("三"));
        QPointer<BalanceWindow> window = openWindow();
        QCOMPARE(child<QComboBox>(window, "year")->currentText(), QStringLiteral("2008"));
        QCOMPARE(child<QComboBox>(window, "month")->currentText(), QStringLiteral("9"));
        QCOMPARE(child<QComboBox>(window, "day")->currentText(), QStringLiteral("10"));
        QCOMPARE(child<QComboBox>(window, "hour")->currentText(), QStringLiteral("15"));
        QCOMPARE(child<QLineEdit>(window, "surname")->text(), QStringLiteral("张"));
        QCOMPARE(child<QLineEdit>(window, "givenName")->text(), QStringLiteral("三"));

        child<QComboBox>(window, "year")->setCurrentIndex(0);
        child<QComboBox>(window, "hour")->setCurrentIndex(23);
        // Only the chosen index is saved, not edited text, so the stored day stays 9.
        child<QComboBox>(window, "day")->setEditText(QStringLiteral("7"));  // typed, not chosen: not saved
        child<QLineEdit>(window, "surname")->setText(QStringLiteral("欧阳"));
        child<QLineEdit>(window, "givenName")->setText(QString());
        window->close();
        // The QPointer turns null once the closed window is deleted, and the settings are read
        // only after that.
        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_settings->value(SettingsSection, kYearKey, "x"), std::string("0"));
        QCOMPARE(m_settings->value(SettingsSection, kMonthKey, "x"), std::string("8"));
        QCOMPARE(m_settings->value(SettingsSection, kDayKey, "x"), std::string("9"));
        QCOMPARE(m_settings->value(SettingsSection, kHourKey, "x"), std::string("23"));
        QCOMPARE(m_settings->value(SettingsSection, kSurnameKey, "x"), gbk("欧阳"));
        // An emptied given name is written as an empty string rather than removed, since the
        // default x does not come back.
        QCOMPARE(m_settings->value(SettingsSection, kGivenNameKey, "x"), std::string());
    }

    void ignoresStoredIndexesOutsideTheLists()
    {
        m_settings->write(SettingsSection, kHourKey, "24");  // the main window's "unknown" hour
        // The stored hour index 24 falls outside the 24-entry list and leaves hour at 0; a
        // non-numeric month leaves the month at today's.
        m_settings->write(SettingsSection, kMonthKey, "abc");
        BalanceWindow* window = openWindow();
        QCOMPARE(child<QComboBox>(window, "hour")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(window, "month")->currentIndex(), QDate::currentDate().month() - 1);
        window->close();
    }

    void measureBuildsTheReport()
    {
        BalanceWindow* window = openWindow();
        auto* report = child<QPlainTextEdit>(window, "report");
        auto* measure = child<QPushButton>(window, "measure");
        QCOMPARE(measure->text(), QStringLiteral("测算"));
        measure->click();
        // With both names empty, the report holds only the name-missing message.
        QCOMPARE(report->toPlainText(), QStringLiteral("姓或名不可为空"));

        child<QLineEdit>(window, "surname")->setText(QStringLiteral("天"));
        child<QLineEdit>(window, "givenName")->setText(QStringLiteral("地"));
        // Year index 59 is 2008, and indexes 8, 9 and 15 give month 9, day 10 and hour 15.
        child<QComboBox>(window, "year")->setCurrentIndex(2008 - 1949);
        child<QComboBox>(window, "month")->setCurrentIndex(8);
        child<QComboBox>(window, "day")->setCurrentIndex(9);
        child<QComboBox>(window, "hour")->setCurrentIndex(15);
        measure->click();
        const QString text = report->toPlainText();
        // The report box shows lines ending in a plain newline.
        QVERIFY2(text.startsWith(QStringLiteral("公司老板姓名:天地  (tian  di)\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\n八字：戊子  辛酉  癸丑  庚申\n")));
        QVERIFY(text.endsWith(QStringLiteral("五行平衡,风调雨顺\n")));

        // A year typed into the box is used as it stands.
        child<QComboBox>(window, "year")->setEditText(QStringLiteral("1930"));
        // 1930 is not in the list, yet the typed year is measured; 30 February is refused, and 3
        // February gives a chart.
        child<QComboBox>(window, "month")->setEditText(QStringLiteral("2"));
        child<QComboBox>(window, "day")->setEditText(QStringLiteral("30"));
        measure->click();
        QCOMPARE(report->toPlainText(), QStringLiteral("所选时间不存在"));
        child<QComboBox>(window, "day")->setEditText(QStringLiteral("3"));
        measure->click();
        QVERIFY(report->toPlainText().contains(QStringLiteral("公历：1930年2月3日15时")));
        window->close();
    }

    void asksBeforeCleaningTheSurname()
    {
        BalanceWindow* window = openWindow();
        auto* surname = child<QLineEdit>(window, "surname");
        child<QLineEdit>(window, "givenName")->setText(QStringLiteral("地"));
        child<QComboBox>(window, "year")->setCurrentIndex(2008 - 1949);

        surname->setText(QStringLiteral("L天i"));
        QString question, title;
        // The callback receives the box, so its text and title can be checked after the click.
        testing::answerNextMessageBox(QMessageBox::No, [&](const QMessageBox& box) {
            question = box.text();
            title = box.windowTitle();
        });
        child<QPushButton>(window, "measure")->click();
        QCOMPARE(title, QStringLiteral("询问"));
        QCOMPARE(question, QStringLiteral("'公司老板姓名'内含非中文字符'il',是否清除?"));
        // Answering No leaves the typed surname in the box.
        QCOMPARE(surname->text(), QStringLiteral("L天i"));

        testing::answerNextMessageBox(QMessageBox::Yes);
        child<QPushButton>(window, "measure")->click();
        // Answering Yes writes the cleaned surname back into the box, and the report uses it.
        QCOMPARE(surname->text(), QStringLiteral("天"));
        QVERIFY(child<QPlainTextEdit>(window, "report")->toPlainText().startsWith(QStringLiteral("公司老板姓名:天地")));
        window->close();
    }
};

// QTEST_MAIN supplies main, and the moc include builds the Q_OBJECT code for a class defined in a
// source file.
QTEST_MAIN(BalanceWindowTest)
#include "BalanceWindowTest.moc"
