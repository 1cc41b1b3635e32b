#include "balance/gui/BalanceWindow.h"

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
#include "gui/MessageBoxes.h"
#include "gui/OwnerInputState.h"
#include "gui/QtText.h"
#include "shell/OwnerInputs.h"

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

// An index of the shared inputs inside this window's list, else the list's default.
void selectIndex(QComboBox* box, int index, int defaultIndex)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : std::clamp(defaultIndex, 0, box->count() - 1));
}

std::string gbkText(const QComboBox* box) { return toGbk(box->currentText()); }

}  // namespace

BalanceWindow::BalanceWindow(OwnerInputState& owner, QWidget* parent) : QWidget(parent, Qt::Window), m_owner(owner)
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
    showInputs();
    connect(&m_owner, &OwnerInputState::changed, this, &BalanceWindow::showInputs);
    for (QLineEdit* box : {m_surname, m_givenName}) connect(box, &QLineEdit::textChanged, this, &BalanceWindow::takeEdit);
    for (QComboBox* box : {m_year, m_month, m_day, m_hour})
        connect(box, &QComboBox::currentIndexChanged, this, &BalanceWindow::takeEdit);
}

void BalanceWindow::fillLists()
{
    fillNumbers(m_year, kFirstBirthYear, kLastBirthYear);
    fillNumbers(m_month, 1, 12);
    fillNumbers(m_day, 1, 31);
    fillNumbers(m_hour, 0, 23);
}

void BalanceWindow::showInputs()
{
    m_showing = true;
    const OwnerInputs& inputs = m_owner.inputs();
    const OwnerInputs defaults = defaultOwnerInputs(localToday());
    selectIndex(m_year, inputs.birthYearIndex, defaults.birthYearIndex);
    selectIndex(m_month, inputs.birthMonthIndex, defaults.birthMonthIndex);
    selectIndex(m_day, inputs.birthDayIndex, defaults.birthDayIndex);
    selectIndex(m_hour, inputs.birthHourIndex, defaults.birthHourIndex);
    const QString surname = toQString(inputs.surname), givenName = toQString(inputs.givenName);
    if (m_surname->text() != surname) m_surname->setText(surname);
    if (m_givenName->text() != givenName) m_givenName->setText(givenName);
    m_showing = false;
}

// Takes the user's edit into the shared inputs. A list whose stored value this
// window cannot show (the hour "未知") keeps that value until the user picks another.
void BalanceWindow::takeEdit()
{
    if (m_showing) return;
    OwnerInputs inputs = m_owner.inputs();
    QObject* edited = sender();
    if (edited == m_surname) inputs.surname = toGbk(m_surname->text());
    else if (edited == m_givenName) inputs.givenName = toGbk(m_givenName->text());
    else if (edited == m_year && m_year->currentIndex() >= 0) inputs.birthYearIndex = m_year->currentIndex();
    else if (edited == m_month && m_month->currentIndex() >= 0) inputs.birthMonthIndex = m_month->currentIndex();
    else if (edited == m_day && m_day->currentIndex() >= 0) inputs.birthDayIndex = m_day->currentIndex();
    else if (edited == m_hour && m_hour->currentIndex() >= 0) inputs.birthHourIndex = m_hour->currentIndex();
    m_owner.update(inputs);
}

void BalanceWindow::closeEvent(QCloseEvent* event)
{
    m_owner.save();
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

BalanceWindow* openBalanceWindow(OwnerInputState& owner, QWidget* parent)
{
    // A closed window may still await its deletion: open a new one then.
    static QPointer<BalanceWindow> open;
    if (!open || !open->isVisible()) {
        open = new BalanceWindow(owner, parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

}  // namespace corvane
