#include "generation/gui/FilterWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/MessageBoxes.h"
#include "gui/QtText.h"

namespace corvane {
namespace {

const QString kElementCaptions[5] = {QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"),
                                     QStringLiteral("火"), QStringLiteral("土")};
const QString kOrdinals[4] = {QStringLiteral("第一个字"), QStringLiteral("第二个字"), QStringLiteral("第三个字"),
                              QStringLiteral("第四个字")};
const QString kHint = QStringLiteral("提示:筛选针对的是公司主体,比如『苏州岚汐软件有限公司』的『岚汐』");

QComboBox* rangeBox(QWidget* parent, int last)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int value = 1; value <= last; ++value) box->addItem(QString::number(value));
    box->setMinimumWidth(64);
    return box;
}

// The property that gives a stroke box its red frame.
const char* const kWrongNumber = "wrongNumber";

// An empty box reads 0; any other text must be a whole number (OK refuses it otherwise).
bool holdsNumberOrNothing(const QComboBox* box)
{
    const QString text = box->currentText().trimmed();
    bool ok = text.isEmpty();
    if (!ok) text.toInt(&ok);
    return ok;
}

int wholeNumber(const QComboBox* box)
{
    bool ok = false;
    const int value = box->currentText().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A box whose text is no number gets a red frame while it holds it.
void markWrongNumber(QComboBox* box)
{
    const bool wrong = !holdsNumberOrNothing(box);
    if (box->property(kWrongNumber).toBool() == wrong) return;
    box->setProperty(kWrongNumber, wrong);
    box->setStyleSheet(wrong ? QStringLiteral("QComboBox { border: 2px solid #E02020; border-radius: 3px; padding: 1px 4px; }")
                             : QString());
}

// The page's hint under its rows.
QWidget* withHint(QWidget* page, QLayout* rows)
{
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(rows);
    layout->addStretch(1);
    auto* hint = new QLabel(kHint, page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    return page;
}

}  // namespace

FilterWindow::FilterWindow(const FilterAvailability& availability, std::string resultBodies, QWidget* parent)
    : QDialog(parent), m_resultBodies(std::move(resultBodies))
{
    setWindowTitle(QStringLiteral("设置筛选条件"));
    m_pages = new QTabWidget(this);
    m_pages->addTab(buildElementsPage(), QStringLiteral("根据五行筛选"));
    m_pages->addTab(buildStrokesPage(), QStringLiteral("根据笔画数筛选"));
    m_pages->addTab(buildPinyinPage(), QStringLiteral("根据拼音筛选"));
    m_pages->addTab(buildTextPage(), QStringLiteral("根据文字筛选"));

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setMinimumWidth(88);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 3);
    buttons->addStretch(1);  // holds the buttons at the right while the bar is hidden
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // Wide enough for the four page captions side by side.
    resize(560, 360);
    connect(m_ok, &QPushButton::clicked, this, &FilterWindow::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    applyAvailability(availability);
}

QWidget* FilterWindow::buildElementsPage()
{
    auto* page = new QWidget;
    auto* rows = new QGridLayout;
    for (std::size_t row = 0; row < m_elementRows.size(); ++row) {
        const QString caption = row < 4 ? kOrdinals[row] + QStringLiteral("五行限定")
                                : row == 4 ? QStringLiteral("所有的字必须带五行")
                                           : QStringLiteral("所有的字不能带五行");
        ElementRow& elements = m_elementRows[row];
        elements.master = new QCheckBox(caption, page);
        rows->addWidget(elements.master, static_cast<int>(row), 0);
        for (std::size_t e = 0; e < 5; ++e) {
            elements.elements[e] = new QCheckBox(kElementCaptions[e], page);
            rows->addWidget(elements.elements[e], static_cast<int>(row), static_cast<int>(e) + 1);
        }
        // The element boxes follow their row's master box; their own ticks stay.
        connect(elements.master, &QCheckBox::toggled, this, [&elements](bool on) {
            for (QCheckBox* box : elements.elements) box->setEnabled(on);
        });
    }
    return withHint(page, rows);
}

QWidget* FilterWindow::buildStrokesPage()
{
    auto* page = new QWidget;
    auto* rows = new QGridLayout;
    m_simplified = new QRadioButton(QStringLiteral("简体笔画"), page);
    m_kangxi = new QRadioButton(QStringLiteral("康熙笔画"), page);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_simplified);
    kinds->addWidget(m_kangxi);
    kinds->addStretch(1);
    rows->addLayout(kinds, 0, 0, 1, 5);
    for (std::size_t row = 0; row < m_rangeRows.size(); ++row) {
        const bool total = row == 4;
        RangeRow& range = m_rangeRows[row];
        range.master = new QCheckBox(total ? QStringLiteral("名称总笔画数范围") : kOrdinals[row] + QStringLiteral("笔画数范围"), page);
        range.from = rangeBox(page, total ? 60 : 30);
        range.to = rangeBox(page, total ? 60 : 30);
        const int line = static_cast<int>(row) + 1;
        rows->addWidget(range.master, line, 0);
        rows->addWidget(range.from, line, 1);
        rows->addWidget(new QLabel(QStringLiteral("到"), page), line, 2);
        rows->addWidget(range.to, line, 3);
        rows->addWidget(new QLabel(QStringLiteral("之间"), page), line, 4);
        connect(range.master, &QCheckBox::toggled, this, [&range](bool on) {
            range.from->setEnabled(on);
            range.to->setEnabled(on);
        });
        for (QComboBox* bound : {range.from, range.to})
            connect(bound, &QComboBox::editTextChanged, this, [bound] { markWrongNumber(bound); });
    }
    rows->setColumnStretch(5, 1);
    return withHint(page, rows);
}

QWidget* FilterWindow::buildPinyinPage()
{
    auto* page = new QWidget;
    auto* rows = new QGridLayout;
    for (std::size_t row = 0; row < m_pinyinRows.size(); ++row) {
        PinyinRow& pinyin = m_pinyinRows[row];
        pinyin.master = new QCheckBox(row < 4 ? kOrdinals[row] + QStringLiteral("拼音限定") : QStringLiteral("所有的字含拼音"), page);
        pinyin.text = new QLineEdit(page);
        pinyin.text->setMaxLength(32);
        pinyin.hint = new QLabel(QStringLiteral("请输入拼音"), page);
        rows->addWidget(pinyin.master, static_cast<int>(row), 0);
        rows->addWidget(pinyin.text, static_cast<int>(row), 1);
        rows->addWidget(pinyin.hint, static_cast<int>(row), 2);
        connect(pinyin.master, &QCheckBox::toggled, this, [&pinyin](bool on) {
            pinyin.text->setVisible(on);
            pinyin.hint->setVisible(on);
        });
    }
    rows->setColumnStretch(3, 1);
    return withHint(page, rows);
}

QWidget* FilterWindow::buildTextPage()
{
    auto* page = new QWidget;
    auto* rows = new QHBoxLayout;
    m_requiredText = new QLineEdit(page);
    m_requiredText->setMaxLength(50);
    rows->addWidget(new QLabel(QStringLiteral("名称里必须含某个字"), page));
    rows->addWidget(m_requiredText);
    rows->addWidget(new QLabel(QStringLiteral("请输入指定的字"), page));
    rows->addStretch(1);
    return withHint(page, rows);
}

void FilterWindow::applyAvailability(const FilterAvailability& availability)
{
    for (ElementRow& row : m_elementRows) {
        row.master->setChecked(false);
        for (QCheckBox* box : row.elements) box->setEnabled(false);
    }
    for (RangeRow& row : m_rangeRows) {
        row.master->setChecked(false);
        row.from->setEnabled(false);
        row.to->setEnabled(false);
        row.from->setCurrentIndex(0);
        row.to->setCurrentIndex(row.to->count() - 1);
    }
    for (PinyinRow& row : m_pinyinRows) {
        row.master->setChecked(false);
        row.text->hide();
        row.hint->hide();
    }
    m_progress->hide();
    m_simplified->setChecked(true);

    // Position 1 and the whole-name rows always; positions 2-4 as far as the name
    // length reaches; a position held by a fixed character never.
    const int lastPosition = std::clamp(availability.nameLengthItem, 0, 2) + 2;
    for (std::size_t p = 0; p < 4; ++p) {
        const bool open = static_cast<int>(p) < lastPosition && !availability.fixedPositions[p];
        m_elementRows[p].master->setEnabled(open);
        m_rangeRows[p].master->setEnabled(open);
        m_pinyinRows[p].master->setEnabled(open);
    }
    m_elementRows[0].master->setFocus();
}

FilterSettings FilterWindow::readFilterSettings() const
{
    FilterSettings settings;
    settings.activePage = static_cast<FilterPage>(m_pages->currentIndex());
    auto elementSet = [](const ElementRow& row) {
        ElementCondition condition;
        condition.enabled = row.master->isChecked();
        if (condition.enabled)
            for (std::size_t e = 0; e < 5; ++e)
                if (row.elements[e]->isChecked()) condition.elements += toGbk(kElementCaptions[e]);
        return condition;
    };
    for (std::size_t p = 0; p < 4; ++p) settings.positionElements[p] = elementSet(m_elementRows[p]);
    settings.requiredElements = elementSet(m_elementRows[4]);
    settings.excludedElements = elementSet(m_elementRows[5]);

    settings.strokeKind = m_simplified->isChecked() ? StrokeKind::Simplified : StrokeKind::Kangxi;
    auto range = [](const RangeRow& row) {
        return StrokeRange{row.master->isChecked(), wholeNumber(row.from), wholeNumber(row.to)};
    };
    for (std::size_t p = 0; p < 4; ++p) settings.positionStrokeRange[p] = range(m_rangeRows[p]);
    settings.totalStrokeRange = range(m_rangeRows[4]);

    auto pinyin = [](const PinyinRow& row) { return PinyinCondition{row.master->isChecked(), toGbk(row.text->text())}; };
    for (std::size_t p = 0; p < 4; ++p) settings.positionPinyin[p] = pinyin(m_pinyinRows[p]);
    settings.containsPinyin = pinyin(m_pinyinRows[4]);
    settings.requiredText = toGbk(m_requiredText->text());
    return settings;
}

bool FilterWindow::refuseWrongStrokeBox()
{
    if (m_pages->currentIndex() != static_cast<int>(FilterPage::Strokes)) return false;
    for (const RangeRow& row : m_rangeRows) {
        if (!row.master->isChecked()) continue;
        for (QComboBox* bound : {row.from, row.to}) {
            if (holdsNumberOrNothing(bound)) continue;
            const QString which = bound == row.from ? QStringLiteral("起始值") : QStringLiteral("结束值");
            const QString message = QStringLiteral("%1的%2“%3”不是数字，请输入整数。")
                                        .arg(row.master->text(), which, bound->currentText());
            showNotice(this, toGbk(message));
            bound->setFocus();
            bound->lineEdit()->selectAll();
            return true;
        }
    }
    return false;
}

void FilterWindow::confirm()
{
    // Only the page that shows filters: a wrong box elsewhere does not matter.
    if (refuseWrongStrokeBox()) return;
    m_ok->setEnabled(false);
    const FilterSettings settings = readFilterSettings();
    m_progress->setValue(0);
    m_progress->show();
    // The bar moves in at most 100 steps; the list is not repainted per body.
    const std::string survivors =
        applyFilter(m_resultBodies, settings, [this](int percent) { m_progress->setValue(percent); });
    m_progress->hide();
    emit filtered(survivors);
    accept();
}

}  // namespace corvane
