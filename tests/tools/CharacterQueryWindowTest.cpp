#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "gui/ApplicationSetup.h"
#include "shell/TemporaryHome.h"
#include "tools/gui/CharacterQueryWindow.h"

using corvane::CharacterQueryWindow;
using corvane::QueryKind;

namespace {

const char* const kPages[4] = {"element", "simplified", "kangxi", "pinyin"};

QWidget* pageOf(CharacterQueryWindow* window, QueryKind kind)
{
    return window->findChild<QWidget*>(QString::fromLatin1(kPages[static_cast<int>(kind)]));
}

QPlainTextEdit* box(CharacterQueryWindow* window, QueryKind kind, const char* name)
{
    return pageOf(window, kind)->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
}

QPushButton* button(CharacterQueryWindow* window, QueryKind kind, const char* name)
{
    return pageOf(window, kind)->findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

class CharacterQueryWindowTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private:
    std::unique_ptr<corvane::testing::TemporaryHome> m_home;

    // Types `input` on the page and presses "查询"; the text of the notice that showed, if any.
    static QString query(CharacterQueryWindow* window, QueryKind kind, const QString& input)
    {
        QString notice;
        box(window, kind, "input")->setPlainText(input);
        // The notice is modal: the click returns once it is answered.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&notice] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                notice = shown->text();
                shown->accept();
            }
        });
        answer.start();
        button(window, kind, "query")->click();
        return notice;
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<corvane::testing::TemporaryHome>();
        corvane::setUpApplication(*qApp);
    }

    void queriesOnEachPageWithItsOwnBoxes()
    {
        CharacterQueryWindow* window = corvane::openCharacterQuery(QueryKind::Pinyin);
        QCOMPARE(query(window, QueryKind::Pinyin, QStringLiteral("金ab木 山\n水")), QString());
        QCOMPARE(box(window, QueryKind::Pinyin, "output")->toPlainText(), QStringLiteral("金(jin)木(mu) 山(shan)水(shui)"));
        QVERIFY(button(window, QueryKind::Pinyin, "query")->isEnabled());

        QCOMPARE(query(window, QueryKind::KangxiStrokes, QStringLiteral("国")), QString());
        QVERIFY(box(window, QueryKind::KangxiStrokes, "output")->toPlainText().startsWith(QStringLiteral("國(")));
        // Each page keeps its own boxes.
        QCOMPARE(box(window, QueryKind::Pinyin, "input")->toPlainText(), QStringLiteral("金ab木 山\n水"));
        QVERIFY(box(window, QueryKind::Element, "output")->toPlainText().isEmpty());

        // ASCII only: no items, no notice.
        box(window, QueryKind::Element, "output")->setPlainText(QStringLiteral("earlier"));
        QCOMPARE(query(window, QueryKind::Element, QStringLiteral("abc,123")), QString());
        QCOMPARE(box(window, QueryKind::Element, "output")->toPlainText(), QString());
        window->close();
    }

    void refusesEmptyAndLongInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty") << QString() << QStringLiteral("请输入至少一个字");
        QTest::newRow("100 characters") << QString(100, QChar(u'金')) << QString();
        QTest::newRow("101 characters") << QString(101, QChar(u'金')) << QStringLiteral("输入的文字不能超过100个");
        // The box counts a line break as two bytes: 198 + 2 + 1.
        QTest::newRow("99 characters, a line break and a blank")
            << QString(99, QChar(u'金')) + QStringLiteral("\n ") << QStringLiteral("输入的文字不能超过100个");
    }

    void refusesEmptyAndLongInput()
    {
        QFETCH(QString, input);
        QFETCH(QString, notice);
        CharacterQueryWindow* window = corvane::openCharacterQuery(QueryKind::Element);
        QPlainTextEdit* output = box(window, QueryKind::Element, "output");
        output->setPlainText(QStringLiteral("earlier"));
        QCOMPARE(query(window, QueryKind::Element, input), notice);
        if (notice.isEmpty()) {
            QCOMPARE(output->toPlainText().count(QStringLiteral("金(金)")), 100);
        } else {
            QCOMPARE(output->toPlainText(), QStringLiteral("earlier"));  // a refused query leaves the output
            QCOMPARE(window->focusWidget(), box(window, QueryKind::Element, "input"));
        }
        window->close();
    }

    void closeButtonClosesTheWindow()
    {
        QPointer<CharacterQueryWindow> window = corvane::openCharacterQuery(QueryKind::SimplifiedStrokes);
        button(window, QueryKind::SimplifiedStrokes, "close")->click();
        QTRY_VERIFY(!window);  // deleted on close
    }
};

QTEST_MAIN(CharacterQueryWindowTest)
#include "CharacterQueryWindowTest.moc"
