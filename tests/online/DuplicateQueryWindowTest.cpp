#include <QAction>
#include <QFileDialog>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "online/gui/DuplicateQueryWindow.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"
#include "support/GuiTest.h"
#include "support/TestServers.h"

using corvane::DuplicateQueryWindow;

namespace {

const QString kTitle = QStringLiteral("公司重名查询");
const QString kSpacingMessage = QStringLiteral("两次查询间隔不能少于3秒钟,请稍后重试");

// A content service whose duplicate-name page answers a fixed text and keeps the keys it was asked.
class RecordingService {
public:
    explicit RecordingService(std::string answerUtf8, std::chrono::milliseconds delay = {})
    {
        corvane::ContentServiceOptions options;
        options.answer = [this, answer = corvane::utf8ToGbk(answerUtf8), delay](const corvane::ContentRequest& request) {
            corvane::ContentAnswer page;
            // The window asks which registry answers as it opens; only the queries are kept.
            if (request.path != "P20111229/companyname_gs/list.asp") return page;
            std::this_thread::sleep_for(delay);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                auto key = request.query.find("key");
                m_keys << QString::fromStdString(request.path) + "?" +
                              (key == request.query.end() ? QStringLiteral("<none>") : corvane::toQString(key->second));
            }
            page.body = answer;
            return page;
        };
        m_service = std::make_unique<corvane::ContentService>(options);
        if (!m_service->start()) qFatal("cannot start a content service");
        corvane::setContentBase(m_service->baseUrl());
    }
    ~RecordingService() { m_service->stop(); }

    QStringList keys() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_keys;
    std::unique_ptr<corvane::ContentService> m_service;
};

QString queryPath(const QString& key) { return QStringLiteral("P20111229/companyname_gs/list.asp?") + key; }

}  // namespace

class DuplicateQueryWindowTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private:
    QPointer<DuplicateQueryWindow> m_window;

    QLineEdit* input() const { return m_window->findChild<QLineEdit*>(QStringLiteral("queryInput")); }
    QPushButton* button() const { return m_window->findChild<QPushButton*>(QStringLiteral("queryButton")); }
    QPlainTextEdit* result() const { return m_window->findChild<QPlainTextEdit*>(QStringLiteral("result")); }
    QStringList resultLines() const { return result()->toPlainText().split(QLatin1Char('\n')); }

    void open(const QString& prefill)
    {
        m_window = corvane::openDuplicateQuery(prefill);
        QVERIFY(m_window && m_window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // Clicks "查询" and waits until the answer is on screen.
    void queryAndWait()
    {
        QSignalSpy finished(m_window.data(), &DuplicateQueryWindow::queryFinished);
        QTest::mouseClick(button(), Qt::LeftButton);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("查询中,请稍等..."));
        QVERIFY(!button()->isEnabled());
        QVERIFY(finished.wait(20000));
        QCOMPARE(m_window->windowTitle(), kTitle);
        QVERIFY(button()->isEnabled());
    }

    void closeWindow()
    {
        if (!m_window) return;
        m_window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(m_window.isNull());
    }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }
    void cleanup()
    {
        closeWindow();
        corvane::setContentSiteFiles({});
    }

    void theWindowShowsItsTextsAndTheTip()
    {
        open(QString());
        QCOMPARE(m_window->windowTitle(), kTitle);
        QCOMPARE(m_window->size(), QSize(598, 425));
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("intro"))->text(),
                 QStringLiteral("软件将从全国100万公司名称中进行重名查询 (公司法规定同一省市内同行业不得重名)"));
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("prompt"))->text(),
                 QStringLiteral("请输入要查询的公司主体名称 (比如『岚汐』)"));
        QCOMPARE(button()->text(), QStringLiteral("查询"));
        QVERIFY(result()->toPlainText().startsWith(QStringLiteral("提示:在全国范围内有重名也不一定不可以使用，")));
        QVERIFY(result()->toPlainText().endsWith(QStringLiteral("建议使用3字名称。\n")));
        QCOMPARE(input()->text(), QString());
        QTRY_VERIFY(input()->hasFocus());
    }

    // A registry of four names served by the program's own content service.
    void theAnswerShowsTheRegisteredMatchesAndTheFindings()
    {
        corvane::testing::TemporaryHome home;
        const std::filesystem::path registry = home.root() / "registry.txt";
        std::ofstream(registry) << "北京美达科技有限公司\n上海美达贸易有限公司\r\n广州华信有限公司\n\n上海浦江实业有限公司\n";
        corvane::setContentSiteFiles({"", registry.string()});
        corvane::contentRegistry().waitUntilSettled(std::chrono::seconds(10));
        corvane::ContentService service;
        QVERIFY(service.start());
        corvane::setContentBase(service.baseUrl());

        open(QStringLiteral("美达"));
        queryAndWait();
        QStringList lines = resultLines();
        QCOMPARE(lines.mid(0, 2), (QStringList{QStringLiteral("北京美达科技有限公司"), QStringLiteral("上海美达贸易有限公司")}));
        QVERIFY(!lines.contains(QStringLiteral("广州华信有限公司")));
        QVERIFY(lines.contains(QStringLiteral("登记规则检查（以“美达”作字号）：")));
        QVERIFY(lines.contains(QStringLiteral("未发现问题")));
        QCOMPARE(result()->palette().color(QPalette::Text), QColor(Qt::black));

        // Closing ends the 3 seconds at once: the next window queries straight away.
        closeWindow();
        open(QStringLiteral("上海"));
        queryAndWait();
        lines = resultLines();
        QVERIFY(lines.contains(QStringLiteral("上海美达贸易有限公司")));
        QVERIFY(lines.contains(QStringLiteral("上海浦江实业有限公司")));
        QVERIFY2(result()->toPlainText().contains(QStringLiteral("是县级以上行政区划名称")), qPrintable(result()->toPlainText()));
        service.stop();
    }

    // The line above the box: no registry and a button to choose one, then the chosen file and its names.
    void theWindowSaysWhichRegistryAnswersAndOffersToChooseOne()
    {
        corvane::testing::TemporaryHome home;
        const std::filesystem::path registry = home.root() / "registry.txt";
        std::ofstream(registry) << "北京美达科技有限公司\n上海美达贸易有限公司\n广州华信有限公司\n";
        QStringList chosen;
        corvane::setRegistryFileChooser([&chosen](const std::string& path) {
            chosen << QString::fromStdString(path);
            corvane::setContentSiteFiles({"", path});
        });
        struct Unset {
            ~Unset() { corvane::setRegistryFileChooser({}); }
        } unset;
        corvane::ContentService service;
        QVERIFY(service.start());
        corvane::setContentBase(service.baseUrl());

        m_window = corvane::openDuplicateQuery(QString());
        QSignalSpy shown(m_window.data(), &DuplicateQueryWindow::registryStateShown);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        auto* state = m_window->findChild<QLabel*>(QStringLiteral("registryState"));
        auto* choose = m_window->findChild<QPushButton*>(QStringLiteral("chooseRegistry"));
        QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 0, 20000);
        QVERIFY(state->isVisible());
        QVERIFY2(state->text().startsWith(QStringLiteral("没有载入公司名录，")), qPrintable(state->text()));
        QVERIFY(choose->isVisible());
        QCOMPARE(choose->text(), QStringLiteral("选择公司名录文件…"));

        // The file dialog takes the file as a user would pick it.
        QTimer::singleShot(0, [&registry] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            dialog->selectFile(QString::fromStdString(registry.string()));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(choose, Qt::LeftButton);
        QCOMPARE(chosen, QStringList{QString::fromStdString(registry.string())});
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), QStringLiteral("公司名录：") + QString::fromStdString(registry.string()) +
                                                     QStringLiteral("，共3家"), 20000);
        QVERIFY(!choose->isVisible());
        service.stop();
    }

    void theInputIsCleanedBeforeItIsSentAndAnswerLinesAreShownAsLines()
    {
        RecordingService service("甲美达有限公司<br>乙美达有限公司");
        open(QString());
        input()->setText(QStringLiteral("Abc美达-1"));
        queryAndWait();
        QCOMPARE(input()->text(), QStringLiteral("美达"));
        QCOMPARE(service.keys(), QStringList{queryPath(QStringLiteral("美达"))});
        QCOMPARE(resultLines(), (QStringList{QStringLiteral("甲美达有限公司"), QStringLiteral("乙美达有限公司")}));
    }

    void aSecondClickWithinThreeSecondsIsRefused()
    {
        RecordingService service("甲公司");
        open(QStringLiteral("美达"));
        queryAndWait();  // the answer is there; the 3 seconds are not over

        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        corvane::testing::answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
        });
        QTest::mouseClick(button(), Qt::LeftButton);
        QCOMPARE(text, kSpacingMessage);
        QCOMPARE(title, QStringLiteral("提示"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(service.keys().size(), 1);
        QCOMPARE(m_window->windowTitle(), kTitle);

        // After the 3 seconds the next click is a query again.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isBusy(), 5000);
        queryAndWait();
        QCOMPARE(service.keys().size(), 2);
    }

    void inputOfRemovableCharactersOnlyIsEmptiedAndNothingIsSent()
    {
        RecordingService service("甲公司");
        open(QStringLiteral("ABC-123.'"));
        const QString before = result()->toPlainText();
        QTest::mouseClick(button(), Qt::LeftButton);
        QCOMPARE(input()->text(), QString());
        QCOMPARE(m_window->windowTitle(), kTitle);
        QVERIFY(button()->isEnabled());
        QCOMPARE(result()->toPlainText(), before);
        QTest::qWait(100);
        QVERIFY(service.keys().isEmpty());
    }

    void noAnswerReadsNoDuplicateWithAStatusNote()
    {
        corvane::setContentBase(corvane::testing::deadBaseUrl());
        open(QStringLiteral("美达"));
        queryAndWait();
        QCOMPARE(result()->toPlainText(), QStringLiteral("未查到重名"));
        QVERIFY(!m_window->findChild<QStatusBar*>()->currentMessage().isEmpty());
    }

    void aDoubleClickClearsTheInput()
    {
        open(QStringLiteral("美达"));
        QCOMPARE(input()->text(), QStringLiteral("美达"));
        QTest::mouseDClick(input(), Qt::LeftButton);
        QCOMPARE(input()->text(), QString());
    }

    // 100 KB pasted stays whole in the box and is refused with a message, not sent.
    void aHugePasteIsKeptAndRefusedWithAMessage()
    {
        RecordingService service("甲公司");
        open(QString());
        QString huge;
        while (huge.toUtf8().size() < 100 * 1024) huge += QStringLiteral("美达a1-岚汐\n");
        QGuiApplication::clipboard()->setText(huge);
        input()->setFocus();
        QTest::keySequence(input(), QKeySequence::Paste);
        QVERIFY(input()->text().size() > 30000);

        QSignalSpy finished(m_window.data(), &DuplicateQueryWindow::queryFinished);
        QTest::mouseClick(button(), Qt::LeftButton);
        QVERIFY(finished.count() == 1 || finished.wait(5000));
        QVERIFY(result()->toPlainText().startsWith(QStringLiteral("要查询的名称太长（")));
        QVERIFY(!input()->text().contains(QLatin1Char('a')));
        QVERIFY2(input()->text().startsWith(QStringLiteral("美达岚汐美达岚汐")), qPrintable(input()->text().left(20)));
        QCOMPARE(m_window->windowTitle(), kTitle);
        QVERIFY(button()->isEnabled());
        QTest::qWait(100);
        QVERIFY(service.keys().isEmpty());
    }

    // The worker of a window closed mid-query never reaches the destroyed window.
    void closingDuringAQueryIsSafe()
    {
        RecordingService service("甲公司", std::chrono::milliseconds(1500));
        open(QStringLiteral("美达"));
        QTest::mouseClick(button(), Qt::LeftButton);
        QTRY_COMPARE(service.keys().size(), 1);
        closeWindow();
        QTest::qWait(2000);
        open(QStringLiteral("岚汐"));
        QCOMPARE(m_window->windowTitle(), kTitle);
        QVERIFY(!m_window->isBusy());
    }
};

QTEST_MAIN(DuplicateQueryWindowTest)
#include "DuplicateQueryWindowTest.moc"
