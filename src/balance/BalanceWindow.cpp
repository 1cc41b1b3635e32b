#include "balance/BalanceWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "balance/BalanceReport.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "shell/Settings.h"

namespace corvane {
namespace {

constexpr std::string_view kTitle = "公司五行平衡取名法";
constexpr std::string_view kOwnerName = "公司老板姓名";
constexpr std::string_view kOwnerBirthday = "公司老板生日";
constexpr std::string_view kSurnameLabel = "姓";
constexpr std::string_view kGivenNameLabel = "名";
constexpr std::string_view kYearLabel = "年";
constexpr std::string_view kMonthLabel = "月";
constexpr std::string_view kDayLabel = "日";
constexpr std::string_view kHourLabel = "时";
constexpr std::string_view kMeasure = "测算";

constexpr int kFirstYear = 1949;
constexpr int kLastYear = 2030;

QComboBox* birthBox(QWidget* parent, const char* objectName)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);  // a typed value is used, never added or saved
    box->setMaxVisibleItems(20);
    return box;
}

void fillNumbers(QComboBox* box, int first, int last)
{
    box->clear();
    for (int value = first; value <= last; ++value) box->addItem(QString::number(value));
}

// An index kept in the settings file: plain decimal digits, inside the list. Anything
// else (an edited file, a main-window value this list lacks) selects the default,
// and a default beyond the list (a year after the last one) selects its end.
void selectStoredIndex(QComboBox* box, std::string_view key, int defaultIndex)
{
    std::string stored = readSetting(SettingsSection, key, std::to_string(defaultIndex));
    int index = -1;
    if (!stored.empty() && stored.size() <= 4 && stored.find_first_not_of("0123456789") == std::string::npos)
        index = std::stoi(stored);
    if (index < 0 || index >= box->count()) index = std::clamp(defaultIndex, 0, box->count() - 1);
    box->setCurrentIndex(index);
}

std::string gbkText(const QComboBox* box) { return toGbk(box->currentText()); }

}  // namespace

BalanceWindow::BalanceWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("BalanceWindow"));
    setWindowTitle(toQString(kTitle));

    m_surname = new QLineEdit(this);
    m_surname->setObjectName(QStringLiteral("surname"));
    m_givenName = new QLineEdit(this);
    m_givenName->setObjectName(QStringLiteral("givenName"));
    m_year = birthBox(this, "year");
    m_month = birthBox(this, "month");
    m_day = birthBox(this, "day");
    m_hour = birthBox(this, "hour");
    m_measure = new QPushButton(toQString(kMeasure), this);
    m_measure->setObjectName(QStringLiteral("measure"));
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("report"));
    m_report->setReadOnly(true);

    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(toQString(kOwnerName), this));
    name->addWidget(m_surname);
    name->addWidget(new QLabel(toQString(kSurnameLabel), this));
    name->addWidget(m_givenName);
    name->addWidget(new QLabel(toQString(kGivenNameLabel), this));
    name->addStretch();

    auto* birthday = new QHBoxLayout;
    birthday->addWidget(new QLabel(toQString(kOwnerBirthday), this));
    const std::pair<QComboBox*, std::string_view> boxes[] = {
        {m_year, kYearLabel}, {m_month, kMonthLabel}, {m_day, kDayLabel}, {m_hour, kHourLabel}};
    for (const auto& [box, label] : boxes) {
        birthday->addWidget(box);
        birthday->addWidget(new QLabel(toQString(label), this));
    }
    birthday->addStretch();
    birthday->addWidget(m_measure);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addLayout(birthday);
    layout->addWidget(m_report, 1);
    resize(640, 520);

    connect(m_measure, &QPushButton::clicked, this, &BalanceWindow::buildReport);

    fillLists();
    restoreInputs();
}

void BalanceWindow::fillLists()
{
    fillNumbers(m_year, kFirstYear, kLastYear);
    fillNumbers(m_month, 1, 12);
    fillNumbers(m_day, 1, 31);
    fillNumbers(m_hour, 0, 23);
}

void BalanceWindow::restoreInputs()
{
    const QDate today = QDate::currentDate();
    selectStoredIndex(m_year, settingKeys::BirthYear, today.year() - kFirstYear);
    selectStoredIndex(m_month, settingKeys::BirthMonth, today.month() - 1);
    selectStoredIndex(m_day, settingKeys::BirthDay, today.day() - 1);
    selectStoredIndex(m_hour, settingKeys::BirthHour, 0);
    // A name box keeps its own (empty) text when the file has no value.
    m_surname->setText(toQString(readSetting(SettingsSection, settingKeys::OwnerSurname, toGbk(m_surname->text()))));
    m_givenName->setText(
        toQString(readSetting(SettingsSection, settingKeys::OwnerGivenName, toGbk(m_givenName->text()))));
}

void BalanceWindow::saveInputs()
{
    const std::pair<QComboBox*, std::string_view> boxes[] = {
        {m_year, settingKeys::BirthYear},
        {m_month, settingKeys::BirthMonth},
        {m_day, settingKeys::BirthDay},
        {m_hour, settingKeys::BirthHour}};
    for (const auto& [box, key] : boxes)
        if (box->currentIndex() >= 0) writeSetting(SettingsSection, key, std::to_string(box->currentIndex()));
    writeSetting(SettingsSection, settingKeys::OwnerSurname, toGbk(m_surname->text()));
    writeSetting(SettingsSection, settingKeys::OwnerGivenName, toGbk(m_givenName->text()));
}

void BalanceWindow::closeEvent(QCloseEvent* event)
{
    saveInputs();
    QWidget::closeEvent(event);
}

void BalanceWindow::buildReport()
{
    auto ask = [this](const std::string& question) {
        return askQuestion(this, question);
    };
    BalanceReport report = buildBalanceReport(toGbk(m_surname->text()), toGbk(m_givenName->text()), gbkText(m_year),
                                              gbkText(m_month), gbkText(m_day), gbkText(m_hour), ask);
    const QString surname = toQString(report.surname);
    if (surname != m_surname->text()) m_surname->setText(surname);
    m_report->setPlainText(toQString(report.text));
}

BalanceWindow* openBalanceWindow(QWidget* parent)
{
    // A closed window may still await its deletion: open a new one then.
    static QPointer<BalanceWindow> open;
    if (!open || !open->isVisible()) {
        open = new BalanceWindow(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

}  // namespace corvane
