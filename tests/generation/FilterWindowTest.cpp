#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "generation/gui/FilterWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListModel.h"
#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "support/GuiTest.h"

using corvane::FilterAvailability;
using corvane::FilterWindow;

namespace {

QCheckBox* box(const QWidget& window, const QString& caption)
{
    for (QCheckBox* found : window.findChildren<QCheckBox*>())
        if (found->text() == caption) return found;
    qFatal("no check box %s", qPrintable(caption));
}

// The boxes of a row: its master box and the widgets after it in its layout row.
QList<QWidget*> rowOf(QCheckBox* master)
{
    QList<QWidget*> row;
    for (QWidget* sibling : master->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != master && sibling->y() == master->y() && sibling->x() > master->x()) row << sibling;
    return row;
}

std::string bodies(std::initializer_list<const char*> utf8)
{
    std::string text;
    for (const char* body : utf8) text += corvane::toGbk(QString::fromUtf8(body)) + "\r\n";
    return text;
}

}  // namespace

class FilterWindowTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }

    void opensWithTheRowsTheNameLengthAndFixedBoxesAllow()
    {
        FilterAvailability availability;
        availability.nameLengthItem = 1;          // 三字
        availability.fixedPositions = {true, false, false, false};
        FilterWindow window(availability, {});
        window.show();
        for (const QString& kind : {QStringLiteral("五行限定"), QStringLiteral("笔画数范围"), QStringLiteral("拼音限定")}) {
            QVERIFY(!box(window, QStringLiteral("第一个字") + kind)->isEnabled());  // a fixed character
            QVERIFY(box(window, QStringLiteral("第二个字") + kind)->isEnabled());
            QVERIFY(box(window, QStringLiteral("第三个字") + kind)->isEnabled());
            QVERIFY(!box(window, QStringLiteral("第四个字") + kind)->isEnabled());  // beyond the length
        }
        for (const QString& whole : {QStringLiteral("所有的字必须带五行"), QStringLiteral("所有的字不能带五行"),
                                     QStringLiteral("名称总笔画数范围"), QStringLiteral("所有的字含拼音")})
            QVERIFY(box(window, whole)->isEnabled() && !box(window, whole)->isChecked());

        // Element boxes follow their master box; range boxes too; pinyin boxes show with it.
        QCheckBox* required = box(window, QStringLiteral("所有的字必须带五行"));
        QVERIFY(std::none_of(rowOf(required).begin(), rowOf(required).end(), [](QWidget* w) { return w->isEnabled(); }));
        required->setChecked(true);
        QVERIFY(std::all_of(rowOf(required).begin(), rowOf(required).end(), [](QWidget* w) { return w->isEnabled(); }));
        window.pages()->setCurrentIndex(1);
        QVERIFY(window.findChild<QRadioButton*>()->isChecked());
        // Four position rows, then the total: two boxes each, in that order.
        const QList<QComboBox*> ranges = window.pages()->widget(1)->findChildren<QComboBox*>();
        QCOMPARE(ranges.size(), 10);
        QCOMPARE(ranges[1]->currentText(), QStringLiteral("30"));
        const QList<QComboBox*> total = ranges.mid(8, 2);
        QCOMPARE(total[0]->currentText(), QStringLiteral("1"));
        QCOMPARE(total[1]->currentText(), QStringLiteral("60"));
        QVERIFY(!total[0]->isEnabled());
        window.pages()->setCurrentIndex(2);
        QCheckBox* contains = box(window, QStringLiteral("所有的字含拼音"));
        QLineEdit* containsText = window.pages()->widget(2)->findChildren<QLineEdit*>().at(4);
        QVERIFY(!containsText->isVisible());
        contains->setChecked(true);
        QVERIFY(containsText->isVisible());
    }

    void onlyThePageShowingAtConfirmationFilters()
    {
        FilterWindow window(FilterAvailability{}, bodies({"美达", "天水", "达天", "金田"}));
        window.show();
        // A condition on the elements page, then the text page is the one that shows.
        box(window, QStringLiteral("所有的字不能带五行"))->setChecked(true);
        for (QWidget* w : rowOf(box(window, QStringLiteral("所有的字不能带五行"))))
            if (auto* element = qobject_cast<QCheckBox*>(w)) element->setChecked(true);
        window.pages()->setCurrentIndex(3);
        window.pages()->widget(3)->findChild<QLineEdit*>()->setText(QStringLiteral("达"));
        QSignalSpy filtered(&window, &FilterWindow::filtered);
        window.okButton()->click();
        QCOMPARE(filtered.count(), 1);
        QCOMPARE(filtered.first().first().value<std::string>(), bodies({"美达", "达天"}));
    }

    // "60x" was read as 0 and emptied the list. A box that holds no number is
    // framed red and OK names it; an empty box still reads 0.
    void strokeBoxesThatHoldNoNumberAreRefused()
    {
        FilterWindow window(FilterAvailability{}, bodies({"美达", "天水"}));
        window.show();
        window.pages()->setCurrentIndex(1);
        QCheckBox* total = box(window, QStringLiteral("名称总笔画数范围"));
        total->setChecked(true);
        const QList<QComboBox*> bounds = window.pages()->widget(1)->findChildren<QComboBox*>().mid(8, 2);
        QSignalSpy filtered(&window, &FilterWindow::filtered);

        bounds[1]->setEditText(QStringLiteral("60x"));
        QVERIFY(bounds[1]->property("wrongNumber").toBool());
        QString message;
        corvane::testing::answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& shown) { message = shown.text(); });
        window.okButton()->click();
        QCOMPARE(message, QStringLiteral("名称总笔画数范围的结束值“60x”不是数字，请输入整数。"));
        QCOMPARE(filtered.count(), 0);
        QVERIFY(window.isVisible() && window.okButton()->isEnabled());
        QVERIFY(window.focusWidget() == bounds[1] || window.focusWidget() == bounds[1]->lineEdit());

        // The same box on a page that does not show is not in the way.
        window.pages()->setCurrentIndex(3);
        window.okButton()->click();
        QCOMPARE(filtered.count(), 1);

        FilterWindow again(FilterAvailability{}, bodies({"美达", "天水"}));
        again.show();
        again.pages()->setCurrentIndex(1);
        box(again, QStringLiteral("名称总笔画数范围"))->setChecked(true);
        const QList<QComboBox*> otherBounds = again.pages()->widget(1)->findChildren<QComboBox*>().mid(8, 2);
        otherBounds[1]->setEditText(QStringLiteral("60x"));
        otherBounds[1]->setEditText(QString());
        QVERIFY(!otherBounds[1]->property("wrongNumber").toBool());
        QSignalSpy filteredAgain(&again, &FilterWindow::filtered);
        again.okButton()->click();
        QCOMPARE(filteredAgain.count(), 1);
        QCOMPARE(filteredAgain.first().first().value<std::string>(), std::string());  // 1 to 0 strokes: none
    }
};

QTEST_MAIN(FilterWindowTest)
#include "FilterWindowTest.moc"
