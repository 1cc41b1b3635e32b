// The windows that open maximised, as a user sees them: on a real X display
// with a window manager (Xvfb + openbox), whose _NET_WM_STATE must say
// maximised in both directions. Offscreen only Qt's own flag could be read.

#include <QLineEdit>
#include <QTabBar>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "app/ProgramWiring.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "gui/ApplicationSetup.h"
#include "online/ContentBase.h"
#include "online/gui/ArticleViewer.h"
#include "online/gui/DictionaryWindow.h"
#include "online/gui/DocumentsWindow.h"
#include "online/gui/PageWindow.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "support/LocalPageServer.h"
#include "support/WindowManagerDisplay.h"
#include "tools/FavouritesList.h"
#include "tools/gui/FavouritesWindow.h"
#include "tools/gui/NameViewerWindow.h"

using namespace corvane;

namespace {

testing::WindowManagerDisplay g_display;
bool g_displayRuns = false;

// Waits until the window manager has maximised the window both ways; the state it reached goes to `state`.
bool maximisedByWindowManager(QWidget* window, std::string& state)
{
    if (!window || !QTest::qWaitForWindowExposed(window, 10000)) {
        state = "never shown";
        return false;
    }
    return QTest::qWaitFor(
        [&] {
            state = testing::WindowManagerDisplay::windowState(window->winId());
            return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
                   state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
        },
        5000);
}

#define REQUIRE_MAXIMISED(window)                                                                        \
    do {                                                                                                 \
        std::string state;                                                                               \
        QVERIFY2(maximisedByWindowManager(window, state), qPrintable(QStringLiteral(#window ": ") +     \
                                                                      QString::fromStdString(state))); \
    } while (false)

}  // namespace

class WindowManagerStateTest : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        g_displayRuns = g_display.start();
        if (!g_displayRuns) qputenv("QT_QPA_PLATFORM", "offscreen");
        prepareApplicationEnvironment();
    }

private slots:
    void initTestCase()
    {
        if (!g_displayRuns)
            QSKIP(qPrintable(QStringLiteral("no window manager to ask: ") + QString::fromStdString(g_display.whyNot())));
        setUpApplication(*qApp);
    }

    void init()
    {
        m_home = std::make_unique<testing::TemporaryHome>();
        m_server = std::make_unique<testing::LocalPageServer>();
        setContentBase(m_server->base());
        m_main = std::make_unique<MainWindow>(m_home->settings());
        attachMainWindowParts(*m_main, MainWindowPartsOptions{false});
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();  // closes the windows it owns
        m_server.reset();
        m_home.reset();
    }

    void mainWindowOpensMaximised() { REQUIRE_MAXIMISED(m_main.get()); }

    void evaluationWindowOpensMaximisedEveryTime()
    {
        const std::string directory = m_home->settings().programDataDirectory();
        EvaluationWindow* window =
            openEvaluationWindow(utf8ToGbk("苏州"), {}, utf8ToGbk("软件有限公司"), directory, m_main.get());
        REQUIRE_MAXIMISED(window);
        // Its views show their first pages while it is on screen: it stays maximised.
        QSignalSpy shown(window, &EvaluationWindow::evaluationShown);
        window->findChild<QLineEdit*>(QStringLiteral("bodyBox"))->setText(QStringLiteral("明星"));
        window->evaluateAsAsked();
        QVERIFY(shown.wait(20000));
        auto* dictionary = window->findChild<QWebEngineView*>(QStringLiteral("dictionaryView"));
        QSignalSpy loaded(dictionary, &QWebEngineView::loadFinished);
        window->findChild<QTabBar*>()->setCurrentIndex(3);
        QVERIFY(loaded.wait(20000));
        REQUIRE_MAXIMISED(window);
        // Opened again while it is open (the next double click on a row), and after the user made it small.
        window->showNormal();
        QTRY_VERIFY(!window->isMaximized());
        QCOMPARE(openEvaluationWindow(utf8ToGbk("苏州"), {}, utf8ToGbk("软件有限公司"), directory, m_main.get()), window);
        REQUIRE_MAXIMISED(window);
    }

    void toolWindowsOpenMaximised()
    {
        NameViewerSources sources;
        const std::string directory = m_home->settings().programDataDirectory();
        sources.directory = directory;
        sources.resultBodies = [] { return utf8ToGbk("明星\r\n"); };
        sources.favourites = [directory] { return FavouritesList(directory, utf8ToGbk("软件有限公司"), utf8ToGbk("苏州")); };
        REQUIRE_MAXIMISED(openNameViewer(sources, m_main.get()));
        REQUIRE_MAXIMISED(openFavouritesWindow(sources.favourites, m_main.get()));
    }

    void webWindowsOpenMaximised()
    {
        REQUIRE_MAXIMISED(openArticleViewer(m_home->settings(), m_main.get()));
        REQUIRE_MAXIMISED(openPage(utf8ToGbk("万年历"), m_server->base() + "wnl2/index.html", m_main.get()));
        REQUIRE_MAXIMISED(openDictionaryWindow(std::string(), m_main.get()));
        REQUIRE_MAXIMISED(openDocumentsWindow(m_main.get()));
    }

private:
    std::unique_ptr<testing::TemporaryHome> m_home;
    std::unique_ptr<testing::LocalPageServer> m_server;
    std::unique_ptr<MainWindow> m_main;
};

QTEST_MAIN(WindowManagerStateTest)
#include "WindowManagerStateTest.moc"
