// Everything that hands over to another program (browser, text editor,
// calculator, file manager) on a machine where none answers: the offscreen
// platform has no desktop services and PATH holds no program but the failing
// stand-ins a test puts there. Each hand-over must say so, offer the address or
// path to copy, and leave no file behind; an export always says where it wrote.
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/ContactWindow.h"
#include "app/ProgramWiring.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "generation/gui/ResultListModel.h"
#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "online/UpdateCheck.h"
#include "online/gui/UpdateOffer.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "tools/gui/FavouritesPanel.h"

using namespace corvane;

namespace {

const QString kContentBase = QStringLiteral("http://127.0.0.1:9/");
const QString kCalculators = QStringLiteral("gnome-calculator kcalc galculator qalculate-gtk mate-calc xcalc");
const QString kEditors = QStringLiteral("gnome-text-editor gedit kate kwrite mousepad xed pluma leafpad");

// A box as it was shown, and what its "复制" button put on the clipboard.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString copied;          // empty: no "复制" button
    bool keptOpenByCopy = false;
    bool hasFolderButton = false;
};

// Answers every modal box while it lives: a question with Yes, a notice by
// trying "复制" and then closing it with "打开所在文件夹" (when `openFolder`
// and the notice has one) or "确定".
class BoxWatch {
public:
    explicit BoxWatch(bool openFolder = false)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, openFolder] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box closed by a button may take a moment to leave; each is answered once.
            if (!box || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            SeenBox shown;
            shown.title = box->windowTitle();
            shown.text = box->text();
            shown.icon = box->icon();
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                seen.push_back(shown);
                yes->click();
                return;
            }
            QPushButton* folder = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == QStringLiteral("复制")) {
                    QGuiApplication::clipboard()->clear();
                    button->click();
                    shown.copied = QGuiApplication::clipboard()->text();
                    shown.keptOpenByCopy = box->isVisible();
                } else if (button->text() == QStringLiteral("打开所在文件夹")) {
                    folder = qobject_cast<QPushButton*>(button);
                }
            }
            shown.hasFolderButton = folder;
            seen.push_back(shown);
            if (folder && openFolder) folder->click();
            else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
            else box->done(QMessageBox::Ok);
        });
        m_timer.start();
    }

    // The notices among the boxes seen (the questions left out).
    QList<SeenBox> notices() const
    {
        QList<SeenBox> found;
        for (const SeenBox& box : seen)
            if (box.title == QStringLiteral("提示")) found << box;
        return found;
    }

    QList<SeenBox> seen;

private:
    QTimer m_timer;
};

// Takes what is handed to the desktop for one scheme: an answering program.
class AnsweringOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

QAction* menuItem(MainWindow& window, const QString& menu, const QString& caption)
{
    for (QAction* top : window.menuBar()->actions())
        if (top->text() == menu)
            for (QAction* item : top->menu()->actions())
                if (item->text() == caption) return item;
    return nullptr;
}

}  // namespace

class HandOverTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { prepareApplicationEnvironment(); }

private:
    std::unique_ptr<testing::TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    QString m_programs;  // the only folder on PATH

    QString temporaryFolder() const { return QString::fromStdString((m_home->root() / "tmp").string()); }

    QStringList newTextFiles() const
    {
        return QDir(temporaryFolder()).entryList({QStringLiteral("新建文本文档*.txt")}, QDir::Files);
    }

    // A stand-in program on PATH that fails at once, as one without a display does.
    void putFailingProgram(const QString& name)
    {
        QFile script(QDir(m_programs).filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 1\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void rebuildResultList(const QStringList& bodies)
    {
        GenerationController* controller = generationControllerOf(*m_window);
        std::vector<std::string> gbkBodies;
        for (const QString& body : bodies) gbkBodies.push_back(toGbk(body));
        QSignalSpy finished(controller, &GenerationController::runFinished);
        QVERIFY(controller->rebuildResultList(std::move(gbkBodies)));
        QVERIFY(finished.count() == 1 || finished.wait(20000));
    }

    // A notice that says what was not opened and offers `target` to copy.
    static void verifyFailureNotice(const SeenBox& notice, const QString& subject, const QString& target)
    {
        QCOMPARE(notice.title, QStringLiteral("提示"));
        QCOMPARE(notice.icon, QMessageBox::Information);
        QVERIFY2(notice.text.contains(subject), qPrintable(notice.text));
        QVERIFY2(notice.text.contains(target), qPrintable(notice.text));
        QCOMPARE(notice.copied, target);
        QVERIFY(notice.keptOpenByCopy);
    }

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void init()
    {
        m_home = std::make_unique<testing::TemporaryHome>();
        const std::filesystem::path programs = m_home->root() / "programs";
        std::filesystem::create_directories(programs);
        m_programs = QString::fromStdString(programs.string());
        m_home->setVariable("PATH", programs);
        setContentBase(kContentBase.toStdString());
        m_window = std::make_unique<MainWindow>(m_home->settings());
        attachMainWindowParts(*m_window, MainWindowPartsOptions{false});
        m_window->controls().regionPrefix->setText(QStringLiteral("苏州"));
        m_window->controls().industrySuffix->setText(QStringLiteral("科技"));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void eachHandOverSaysWhatItCouldNotOpen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("target");
        QTest::newRow("百度搜索") << "search" << "百度搜索"
                              << "https://www.baidu.com/s?wd=苏州美达科技&ie=utf-8";
        QTest::newRow("商标在线查询") << "trademark" << "商标在线查询" << "https://sbj.cnipa.gov.cn/sbj/sbcx/";
        QTest::newRow("软件主页") << "homepage" << "软件主页" << kContentBase + "P20111229/about.htm";
        QTest::newRow("联系我们的链接") << "contact" << "软件主页" << kContentBase + "P20111229/about.htm";
        QTest::newRow("软件升级") << "update" << "下载" << "http://127.0.0.1:9/corvane-99.0.tar.gz";
        QTest::newRow("计算器") << "calculator" << "计算器" << kCalculators;
        QTest::newRow("记事本") << "editor" << "记事本" << kEditors;
    }

    void eachHandOverSaysWhatItCouldNotOpen()
    {
        QFETCH(QString, action);
        QFETCH(QString, subject);
        QFETCH(QString, target);
        BoxWatch watch;
        if (action == "search") {
            rebuildResultList({QStringLiteral("美达")});
            ResultListMenu* menu = resultListMenuOf(*m_window);
            QTableView* list = m_window->controls().resultList;
            QVERIFY(menu->showRowMenu(list->visualRect(list->model()->index(0, 1)).center()));
            menu->menu()->close();
            menu->items()[2]->trigger();
        } else if (action == "trademark") {
            menuItem(*m_window, "[&P]其他功能", "商标在线查询")->trigger();
        } else if (action == "homepage") {
            menuItem(*m_window, "[&H]帮助", "软件主页")->trigger();
        } else if (action == "contact") {
            ContactWindow* contact = openContactWindow(m_window.get());
            emit contact->findChild<QLabel*>("contactText")->linkActivated(kContentBase + "P20111229/about.htm");
            contact->close();
        } else if (action == "update") {
            UpdateOffer offer(m_window.get());
            VersionFileValues values;
            values.latestVersion = "99.0";
            values.downloadUrl = target.toStdString();
            QSignalSpy handedOver(&offer, &UpdateOffer::handedOver);
            QVERIFY(offer.checkOnDemand(values));
            QCOMPARE(handedOver.count(), 1);  // the program still ends as it would
        } else if (action == "calculator") {
            menuItem(*m_window, "[&P]其他功能", "计算器")->trigger();
        } else if (action == "editor") {
            menuItem(*m_window, "[&P]其他功能", "记事本")->trigger();
        }
        QTRY_COMPARE(watch.notices().size(), 1);
        verifyFailureNotice(watch.notices()[0], subject, target);
        QVERIFY(!watch.notices()[0].hasFolderButton);
        QCOMPARE(newTextFiles(), QStringList());
    }

    // A calculator or editor that is installed but ends with an error at once
    // (no display, a broken installation) is named in the notice.
    void aProgramThatFailsAtOnceIsNamed_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("program");
        QTest::newRow("计算器") << "计算器" << "galculator";
        QTest::newRow("记事本") << "记事本" << "mousepad";
    }

    void aProgramThatFailsAtOnceIsNamed()
    {
        QFETCH(QString, caption);
        QFETCH(QString, program);
        putFailingProgram(program);
        BoxWatch watch;
        menuItem(*m_window, "[&P]其他功能", caption)->trigger();
        QTRY_COMPARE(watch.notices().size(), 1);
        verifyFailureNotice(watch.notices()[0], caption, QDir(m_programs).filePath(program));
        QCOMPARE(newTextFiles(), QStringList());
    }

    // Both exports: where the file is, always; "打开所在文件夹" hands the folder
    // over, and with no file manager the notice offers its path.
    void exportsSayWhereTheyWroteAndOfferTheFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("导出列表") << "导出列表.txt";
        QTest::newRow("导出所有公司名") << "本次生成的所有公司名.txt";
    }

    void exportsSayWhereTheyWroteAndOfferTheFolder()
    {
        QFETCH(QString, fileName);
        const QString folder = QString::fromStdString(m_home->settings().programDataDirectory());
        const QString path = QDir(folder).filePath(fileName);
        FavouritesPanel favourites([folder] {
            return FavouritesList(folder.toStdString(), toGbk(QStringLiteral("科技")), toGbk(QStringLiteral("苏州")));
        });
        if (fileName == "本次生成的所有公司名.txt") rebuildResultList({QStringLiteral("美达")});
        const auto exportNow = [&] {
            if (fileName == "导出列表.txt") favourites.exportList();
            else resultListMenuOf(*m_window)->exportAllNames();
        };

        // No editor: the notice says so, and its folder button finds no file manager either.
        {
            BoxWatch watch(true);
            exportNow();
            QTRY_COMPARE(watch.notices().size(), 2);
            const SeenBox exported = watch.notices()[0];
            QVERIFY2(exported.text.startsWith(QStringLiteral("已导出到 ") + path), qPrintable(exported.text));
            QVERIFY(exported.text.contains(QStringLiteral("找不到能打开它的程序")));
            QCOMPARE(exported.copied, path);
            QVERIFY(exported.hasFolderButton);
            verifyFailureNotice(watch.notices()[1], QStringLiteral("文件夹"), QDir::cleanPath(folder));
        }
        QVERIFY(QFile::exists(path));

        // An editor answers: it gets the file, and the notice still says where it is.
        AnsweringOpener editor;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &editor, "open");
        BoxWatch watch;
        exportNow();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QTRY_COMPARE(watch.notices().size(), 1);
        QCOMPARE(watch.notices()[0].text, QStringLiteral("已导出到 ") + path);
        QCOMPARE(editor.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    // An answering desktop opener takes the new text file of "记事本", which then stays.
    void theEditorItemKeepsTheFileItOpens()
    {
        AnsweringOpener opener;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        BoxWatch watch;
        menuItem(*m_window, "[&P]其他功能", "记事本")->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(newTextFiles(), QStringList{QStringLiteral("新建文本文档1.txt")});
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(QDir(temporaryFolder()).filePath("新建文本文档1.txt"))});
        QTest::qWait(50);
        QVERIFY(watch.seen.isEmpty());
    }
};

QTEST_MAIN(HandOverTest)
#include "HandOverTest.moc"
