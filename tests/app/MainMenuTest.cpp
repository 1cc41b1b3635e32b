// Every item of the menu bar and every toolbar button: what each opens, asks or starts.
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
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "app/MainToolbar.h"
#include "app/ProgramWiring.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "gui/ApplicationSetup.h"
#include "online/ContentBase.h"
#include "online/gui/DuplicateQueryWindow.h"
#include "online/gui/PageWindow.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "support/LocalPageServer.h"

using namespace corvane;

namespace {

// Stands in for the browser: the addresses handed to the desktop.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // Addresses handed to QDesktopServices, in the order they arrived; cleared in init.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name "open" given in setUrlHandler, so renaming it
    // silently breaks the hookup.
    void open(const QUrl& url) { opened << url; }
};

// The article items: caption|file, in menu order.
const QStringList kDocumentArticles = {
                      "企业名称预先核准申请书|doc1.htm",
                      "企业名称预先核准通知书|doc2.htm",
                      "中华人民共和国公司法|Gong_Si_Fa.htm"};
// Same caption|file format; the order must match the menu because the menu-bar test compares whole
// lists. Each file is served under /page_gs/.
const QStringList kFolkArticles = {
                      "三十六计|sslj.htm",
                      "常用多音字表|cydyzb.htm",
                      "容易读错音的一些字|rydcydyxz.htm",
                      "中国古代的姓氏名字号|zggddxsmzh.htm",
                      "中国主要亲属关系简表|zgzyqsgxjb.htm",
                      "古代文化常识汇编|gdwhcshb.htm",
                      "中国历史朝代对照简表|zglscdgydzjb.htm",
                      "中国古代的计时法|zggddjsf.htm",
                      "中国各个城市市花|zgggcssh.htm",
                      "中国少数民族分布简表|zgssmzfbjb.htm",
                      "中外重要节日简表|zwzyjrjb.htm",
                      "二十四节气表|essjqb.htm",
                      "国内长途区号表|gnctqhb.htm",
                      "国际长途区号表|gjctqhb.htm",
                      "省自治区直辖市简表|wgszzqzxsjb.htm",
                      "绕口令选集|rklxj.htm"};
// Each pair is a submenu caption and its articles in menu order. Their pages are served under
// /qtzs/.
const QList<QPair<QString, QStringList>> kFortuneSubmenus = {
        {QStringLiteral("家居风水"), QStringList{
                      "改变运势的装修技巧|20099252224626.htm",
                      "通用12种风水方式|20099252224627.htm",
                      "六大贫贱家居风水|20099252224625.htm",
                      "七项阳宅应注意事项|20099252224630.htm"}},
        {QStringLiteral("面相与生活"), QStringList{
                      "种种面相大剖析|20099252224631.htm",
                      "如何从嘴形看爱情|20099252224638.htm",
                      "命中注定会相亲的面相|20099252224642.htm",
                      "哪些人结婚后好运会跟着来|20099252224654.htm",
                      "吃准女人的男人面相|20099252224643.htm",
                      "眼睛清奇多具潜能|20099252224644.htm",
                      "能够逢凶化吉的面相|20099252224636.htm",
                      "从耳相可以看出她的感情|20099252224647.htm",
                      "看眼睛知秘密|20099252224648.htm",
                      "面相与相亲|20099252224649.htm",
                      "面相看出女人好与坏|20099252224657.htm",
                      "看面相找中意的老婆|20099252224659.htm",
                      "女人是否红杏出墙的面相特征|20099252224660.htm",
                      "相术中女人三大看点|20099252224663.htm",
                      "漂亮女人没有好运的面相|20099252224665.htm",
                      "哪种面相注定有桃花命|20099252224675.htm",
                      "报复心最重的女人长相|20099252224633.htm",
                      "男女好色的特征|20099252224651.htm",
                      "比男人还风流的女人面相|20099252224652.htm",
                      "面相揭示男人的性爱秘密|20099252224645.htm",
                      "从面相判断女强人|20099252224646.htm"}},
        {QStringLiteral("面相与财运"), QStringList{
                      "人中之龙的面相特征|20099252224676.htm",
                      "小气财神爷的手面相|20099252224655.htm",
                      "能吸引有钱人的面貌特征|20099252224656.htm",
                      "你有富贵长寿的面相吗|20099252224632.htm",
                      "九大富贵桃花面相|20099252224658.htm",
                      "桃花运不断的几种面相|20099252224661.htm",
                      "最难管理的下属面相|20099252224664.htm",
                      "可以轻松赚钱的面相|20099252224666.htm",
                      "吃空老公钱财的面相|20099252224667.htm",
                      "九种头形能看出男女性格|20099252224668.htm",
                      "哪些老板面相能折磨员工|20099252224669.htm",
                      "会趁人之危的男面相|20099252224671.htm",
                      "面相看你是不是长舌妇|20099252224672.htm",
                      "开运面相会生带财小孩的人|20099252224673.htm",
                      "改变面相增加工作运势|20099252224674.htm"}},
        {QStringLiteral("手相占卜"), QStringList{
                      "手相学简概|200992522246129.htm",
                      "论五指得失|200992522246115.htm",
                      "成功线|200992522246116.htm",
                      "感情线|200992522246117.htm",
                      "金星带|200992522246118.htm",
                      "智慧线|200992522246119.htm",
                      "生命线|200992522246120.htm",
                      "婚姻线|200992522246121.htm",
                      "命运线|200992522246122.htm",
                      "手相占卜|200992522246130.htm",
                      "掌丘占卜|200992522246131.htm",
                      "指甲占卜|200992522246132.htm",
                      "指纹占卜|200992522246133.htm",
                      "姆指的占卜|200992522246138.htm",
                      "五指的占卜|200992522246139.htm",
                      "笔迹辨人格|200992522246125.htm",
                      "爱情花心看掌纹|200992522246123.htm",
                      "配偶会有外遇的手相|200992522246124.htm",
                      "指纹命定你的婚姻爱情|200992522246126.htm",
                      "一掌了然桃花运|200992522246127.htm",
                      "情关过不去的手相|200992522246128.htm",
                      "指甲扮靓靓开运法|200992522246134.htm",
                      "手相挑工作|200992522246135.htm",
                      "四种手相一辈子富裕|200992522246136.htm",
                      "财运手相金手指|200992522246137.htm",
                      "手相与性格分析|200992522246140.htm"}},
        {QStringLiteral("易学原文"), QStringList{
                      "易学起源|200992522246142.htm",
                      "周易全文|200992522246141.htm",
                      "称骨算命法|2009925222464.htm",
                      "麻衣相法|20099252224699.htm",
                      "孝经|20099252224613.htm",
                      "孝悌歌|20099252224614.htm",
                      "孝顺歌|20099252224615.htm",
                      "亲恩歌|20099252224616.htm",
                      "血型测命|2009925222465.htm",
                      "命自我立|2009925222469.htm",
                      "三世因果经|20099252224610.htm",
                      "心命歌|20099252224611.htm",
                      "太上感应篇|20099252224612.htm",
                      "孝道良心歌|20099252224617.htm",
                      "闺训千字文|20099252224618.htm",
                      "孔子与小儿论|20099252224619.htm",
                      "朱子治家格言|20099252224620.htm",
                      "百忍歌|20099252224621.htm",
                      "许负相法十六篇|20099252224692.htm",
                      "达摩祖师相法秘诀|20099252224693.htm",
                      "神相铁关刀|20099252224695.htm",
                      "鬼谷子神奇相法全书|20099252224696.htm"}},
};

// Separators become "-", so a menu turns into one flat list that QCOMPARE can check against a
// literal.
QStringList captionsOf(const QMenu& menu)
{
    QStringList captions;
    for (QAction* action : menu.actions()) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// Matches the full caption including its bracketed mnemonic, such as "[&C]快速菜单", and returns
// nullptr when no top menu has that text.
QMenu* topMenu(MainWindow& window, const QString& caption)
{
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == caption) return action->menu();
    return nullptr;
}

// Returns the first action whose text matches exactly, or nullptr.
QAction* itemOf(const QMenu& menu, const QString& caption)
{
    for (QAction* action : menu.actions())
        if (action->text() == caption) return action;
    return nullptr;
}

}  // namespace

class MainMenuTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { prepareApplicationEnvironment(); }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_browser, "open");
        // Stand-ins for a calculator and a text editor: each leaves a mark when started.
        QVERIFY(m_programs.isValid());
        // Each script is named after a program an item launches. When run, it creates
        // "<name>.started" beside itself.
        for (const char* program : {"gnome-calculator", "gedit"}) {
            QFile script(m_programs.filePath(QString::fromLatin1(program)));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n/usr/bin/touch \"") + m_programs.filePath(QString::fromLatin1(program)).toUtf8() +
                         ".started\"\n");
            script.close();
            // The owner execute bit lets the program be started from PATH.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // PATH is reduced to the temporary directory, which is why the script calls touch by its
        // absolute path.
        qputenv("PATH", m_programs.path().toUtf8());
    }

    void init()
    {
        m_home = std::make_unique<testing::TemporaryHome>();
        m_server = std::make_unique<testing::LocalPageServer>();
        // Every page and browser address is later expected to begin with this local server's base.
        setContentBase(m_server->base());
        m_browser.opened.clear();
        m_window = std::make_unique<MainWindow>(m_home->settings());
        attachMainWindowParts(*m_window, MainWindowPartsOptions{false});
        m_window->show();
        // Waits until the window is actually shown, so later triggers and modal boxes act on a
        // visible window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window was built on the home's settings, so it is destroyed before the home, and the
        // server after the window.
        m_window.reset();
        m_server.reset();
        m_home.reset();
    }

    void theMenuBarHoldsEveryMenuInOrder()
    {
        QStringList tops;
        for (QAction* action : m_window->menuBar()->actions()) tops << action->text();
        // Top-level captions are compared with their mnemonics, in menu-bar order.
        QCOMPARE(tops, QStringList({"[&C]快速菜单", "[&D]相关文档", "[&M]民俗知识", "[&Z]占卜算命", "[&P]其他功能", "[&H]帮助"}));
        QCOMPARE(captionsOf(*topMenu(*m_window, "[&C]快速菜单")),
                 QStringList({"公司取名", "自选列表", "-", "五行平衡取名法", "-", "退出"}));
        // The expected list is the table captions followed by the fixed trailing items.
        QStringList documents;
        for (const QString& row : kDocumentArticles) documents << row.section('|', 0, 0);
        documents << "-" << "公司取名文章大全" << "-" << "更多下载...";
        QCOMPARE(captionsOf(*topMenu(*m_window, "[&D]相关文档")), documents);
        QStringList folk;
        for (const QString& row : kFolkArticles) folk << row.section('|', 0, 0);
        folk << "-" << "历史上的今天" << "黄道吉日" << "万年历";
        QCOMPARE(captionsOf(*topMenu(*m_window, "[&M]民俗知识")), folk);
        QMenu* fortune = topMenu(*m_window, "[&Z]占卜算命");
        // Only submenu captions and sizes are checked here; the article captions are checked by
        // the page test.
        QCOMPARE(fortune->actions().size(), kFortuneSubmenus.size());
        for (int s = 0; s < kFortuneSubmenus.size(); ++s) {
            QCOMPARE(fortune->actions()[s]->text(), kFortuneSubmenus[s].first);
            QCOMPARE(fortune->actions()[s]->menu()->actions().size(), kFortuneSubmenus[s].second.size());
        }
        QMenu* other = topMenu(*m_window, "[&P]其他功能");
        QCOMPARE(captionsOf(*other), QStringList({"五行属性查询", "简体笔画查询", "康熙笔画查询", "拼音查询", "-", "商标在线查询",
                                                  "-", "软件设置", "计算器", "记事本"}));
        // The settings item holds one submenu, which holds the line menu; in a fresh home lines
        // two and three carry the unset caption.
        QMenu* settings = itemOf(*other, "软件设置")->menu();
        QCOMPARE(captionsOf(*settings), QStringList({"访问线路设置"}));
        QCOMPARE(captionsOf(*settings->actions()[0]->menu()),
                 QStringList({"自动选择", "线路一", "线路二（未设置）", "线路三（未设置）", "-", "操作说明"}));
        QCOMPARE(captionsOf(*topMenu(*m_window, "[&H]帮助")), QStringList({"联系客服", "软件升级", "软件主页"}));
    }

    // Each article item opens the page window on its own page, titled with its caption.
    void everyArticleItemOpensItsPage()
    {
        // Pages sit under a fixed folder below the base. For example, "三十六计|sslj.htm" is expected
        // at base + "P20111229/page_gs/sslj.htm".
        const QString base = QString::fromStdString(m_server->base()) + "P20111229";
        auto check = [&](QMenu& menu, const QStringList& rows, const QString& folder) {
            for (const QString& row : rows) {
                const QString caption = row.section('|', 0, 0);
                QAction* item = itemOf(menu, caption);
                QVERIFY2(item, qPrintable(caption));
                // The more-downloads item is the one article whose window title differs from its
                // caption.
                const QString title = caption == "更多下载..." ? QStringLiteral("相关文档下载") : caption;
                expectPage(item, title, base + folder + row.section('|', 1));
            }
        };
        // The more-downloads row is appended here because it is not part of the article table.
        check(*topMenu(*m_window, "[&D]相关文档"), kDocumentArticles + QStringList{"更多下载...|doc888.htm"}, "/page_gs/");
        check(*topMenu(*m_window, "[&M]民俗知识"), kFolkArticles, "/page_gs/");
        QMenu* fortune = topMenu(*m_window, "[&Z]占卜算命");
        for (int s = 0; s < kFortuneSubmenus.size(); ++s)
            check(*fortune->actions()[s]->menu(), kFortuneSubmenus[s].second, "/qtzs/");
    }

    // The other items and the toolbar buttons: the window each opens, the question it asks,
    // the address it hands to the browser or the program it starts.
    void everyOtherItemDoesWhatItsRowSays_data()
    {
        QTest::addColumn<QString>("menu");     // top menu caption, "toolbar" for a button
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("outcome");  // window class, "box:<title>", "browser:<path>", "started:<program>", "page:<title>|<path>"
        // Read at run time because the toolbar page's title starts with the current year.
        const QString year = QString::number(QDate::currentDate().year());
        // Each outcome is either a window class name or a prefixed form that
        // everyOtherItemDoesWhatItsRowSays splits on its prefix.
        const struct { const char* menu; const char* caption; QString outcome; } rows[] = {
            {"[&C]快速菜单", "公司取名", "box:使用帮助"},
            {"[&C]快速菜单", "自选列表", "corvane::FavouritesWindow"},
            {"[&C]快速菜单", "五行平衡取名法", "corvane::BalanceWindow"},
            {"[&D]相关文档", "公司取名文章大全", "corvane::ArticleViewer"},
            {"[&M]民俗知识", "黄道吉日", "page:黄道吉日|P20111229/j2011.htm"},
            {"[&M]民俗知识", "万年历", "page:万年历|wnl2/index.html"},
            {"[&P]其他功能", "五行属性查询", "corvane::CharacterQueryWindow"},
            {"[&P]其他功能", "拼音查询", "corvane::CharacterQueryWindow"},
            {"[&P]其他功能", "商标在线查询", "box:是否打开查询网站？"},
            {"[&P]其他功能", "计算器", "started:gnome-calculator"},
            {"[&P]其他功能", "记事本", "started:gedit"},
            {"[&H]帮助", "联系客服", "corvane::ContactWindow"},
            {"[&H]帮助", "软件升级", "box:*"},
            {"[&H]帮助", "软件主页", "browser:P20111229/about.htm"},
            {"toolbar", "公司取名", "box:使用帮助"},
            {"toolbar", "名称测算", "corvane::EvaluationWindow"},
            {"toolbar", "重名查询", "corvane::DuplicateQueryWindow"},
            {"toolbar", "新华字典", "corvane::DictionaryWindow"},
            {"toolbar", "开张吉日", "page:" + year + "年新公司开张,选个吉日,图个好兆头!|P20111229/j2011.htm"},
            {"toolbar", "常用文档", "corvane::DocumentsWindow"},
        };
        // Rows are named "menu caption", so a failure names the item that misbehaved.
        for (const auto& row : rows)
            QTest::addRow("%s %s", row.menu, row.caption) << QString::fromUtf8(row.menu) << QString::fromUtf8(row.caption)
                                                          << row.outcome;
    }

    void everyOtherItemDoesWhatItsRowSays()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, outcome);
        QAction* item = nullptr;
        // Toolbar buttons are looked up among the toolbar's actions; if two share a caption, the
        // last one wins.
        if (menu == "toolbar") {
            for (QAction* action : m_window->findChild<MainToolbar*>()->actions())
                if (action->text() == caption) item = action;
        } else {
            item = itemOf(*topMenu(*m_window, menu), caption);
        }
        QVERIFY(item);
        // mid(5) strips "page:", so "page:万年历|wnl2/index.html" gives the title 万年历 and the address
        // base + "wnl2/index.html".
        if (outcome.startsWith("page:")) {
            expectPage(item, outcome.mid(5).section('|', 0, 0),
                       QString::fromStdString(m_server->base()) + outcome.section('|', 1));
            return;
        }
        // Taken before triggering so the new window can be told apart from ones already open.
        const QList<QWidget*> before = openWindows();
        // Every box is answered No, so a question such as the trademark one must not go on to open
        // the browser.
        const QStringList boxes = triggerAnswering(item, QMessageBox::No);
        if (outcome.startsWith("box:")) {
            QCOMPARE(boxes.size(), 1);
            // "box:*" checks only that exactly one box appeared, whatever its title.
            if (outcome != "box:*") QCOMPARE(boxes[0], outcome.mid(4));
        } else if (outcome.startsWith("browser:")) {
            // mid(8) strips "browser:"; the item must hand over exactly one address.
            QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(QString::fromStdString(m_server->base()) + outcome.mid(8))});
        } else if (outcome.startsWith("started:")) {
            // The script runs in its own process, so the test polls until its mark file appears.
            QTRY_VERIFY(QFile::exists(m_programs.filePath(outcome.mid(8) + ".started")));
        } else {
            QWidget* opened = nullptr;
            for (QWidget* window : openWindows())
                if (!before.contains(window) && window->inherits(outcome.toLatin1())) opened = window;
            QVERIFY2(opened, qPrintable(outcome));
            opened->close();
        }
        // Only browser rows may open an address; any other item that reaches the browser fails
        // here.
        if (!outcome.startsWith("browser:")) QVERIFY(m_browser.opened.isEmpty());
    }

    void trademarkSearchOpensTheSiteOnlyOnYes()
    {
        QAction* item = itemOf(*topMenu(*m_window, "[&P]其他功能"), "商标在线查询");
        QString question;
        // No comes first and must open nothing; Yes then opens exactly one https address.
        const QStringList asked = triggerAnswering(item, QMessageBox::No, &question);
        QCOMPARE(asked, QStringList{"是否打开查询网站？"});
        QVERIFY(question.startsWith("你将访问的是：国家知识产权局[商标局]主办的商标在线查询网站\r\n\r\n"));
        QVERIFY(question.endsWith("【注意】：公司名称与商标是两个概念，不要混淆。"));
        QVERIFY(m_browser.opened.isEmpty());
        triggerAnswering(item, QMessageBox::Yes);
        QCOMPARE(m_browser.opened.size(), 1);
        QCOMPARE(m_browser.opened[0].scheme(), QStringLiteral("https"));
        QVERIFY(m_browser.opened[0].host().endsWith("cnipa.gov.cn"));
    }

    void toolbarDuplicateQueryStartsEmptyAfterARightClickPrefill()
    {
        // Opens the query window prefilled the way a right-click does. It is deleted so that the
        // later findChild sees only the window the toolbar opens.
        DuplicateQueryWindow* query = openDuplicateQuery(QStringLiteral("明星"), m_window.get());
        QCOMPARE(query->findChild<QLineEdit*>("queryInput")->text(), QStringLiteral("明星"));
        delete query;
        // The toolbar path must start with an empty input, not with the earlier prefill.
        m_window->findChild<MainToolbar*>()->onToolbarButton(QStringLiteral("重名查询"));
        query = m_window->findChild<DuplicateQueryWindow*>();
        QVERIFY(query && query->isVisible());
        QCOMPARE(query->findChild<QLineEdit*>("queryInput")->text(), QString());
        delete query;
    }

    void toolbarEvaluationTakesPrefixAndSuffixWithAnEmptyBody()
    {
        m_window->controls().regionPrefix->setText(QStringLiteral("上海"));
        m_window->controls().industrySuffix->setText(QStringLiteral("科技有限公司"));
        // A fixed character is set so the test can show it is not copied into the body box.
        m_window->controls().fixedCharacters[0]->setText(QStringLiteral("明"));
        m_window->findChild<MainToolbar*>()->onToolbarButton(QStringLiteral("名称测算"));
        auto* evaluation = m_window->findChild<EvaluationWindow*>();
        QVERIFY(evaluation && evaluation->isVisible());
        QCOMPARE(evaluation->findChild<QLineEdit*>("prefixBox")->text(), QStringLiteral("上海"));
        QCOMPARE(evaluation->findChild<QLineEdit*>("bodyBox")->text(), QString());
        QCOMPARE(evaluation->findChild<QLineEdit*>("suffixBox")->text(), QStringLiteral("科技有限公司"));
        delete evaluation;
    }

    void unknownToolbarCaptionDoesNothing()
    {
        const QList<QWidget*> before = openWindows();
        // A caption the toolbar does not handle must open nothing and leave the main window shown.
        m_window->findChild<MainToolbar*>()->onToolbarButton(QStringLiteral("关于"));
        QCOMPARE(openWindows(), before);
        QVERIFY(m_window->isVisible());
    }

    void helpButtonShowsTheHelpText()
    {
        QString text;
        QPushButton* help = m_window->controls().helpButton;
        // Shows the button before clicking it, since the window's layout might keep it hidden.
        help->show();
        // The help box is answered Ok and its text captured for the checks below.
        const QStringList boxes = answering([help] { help->click(); }, QMessageBox::Ok, &text);
        QCOMPARE(boxes, QStringList{"使用帮助"});
        QVERIFY(text.startsWith("『Corvane - 使用帮助』"));
        for (const char* word : {"地区前缀", "字词限定", "行业后缀", "生成", "从结果里筛选", "查看各名称属性", "自选列表",
                                 "五行平衡取名法", "【提示】"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        // The help text must carry no web address.
        QVERIFY(!text.contains("http") && !text.contains("www"));
    }

    void contactWindowTellsWhereTheServiceRunsAndCloses()
    {
        triggerAnswering(itemOf(*topMenu(*m_window, "[&H]帮助"), "联系客服"), QMessageBox::No);
        QWidget* contact = m_window->findChild<QWidget*>("contactWindow");
        QVERIFY(contact && contact->isVisible());
        QCOMPARE(contact->windowTitle(), QStringLiteral("联系我们"));
        const QString text = contact->findChild<QLabel*>("contactText")->text();
        // The contact text must name the version and the local server base set in init.
        QVERIFY(text.contains("19.6"));
        QVERIFY(text.contains(QString::fromStdString(m_server->base())));
        QTest::mouseClick(contact->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        // Polls until the contact window is gone as a child, not merely hidden, after the close
        // button is clicked.
        QTRY_VERIFY(!m_window->findChild<QWidget*>("contactWindow"));
    }

    void quitClosesTheMainWindow()
    {
        // One round uses the menu item and one the toolbar button. Each round rebuilds the
        // fixture, so the second round starts from a fresh window.
        for (const QString& menu : {QStringLiteral("[&C]快速菜单"), QStringLiteral("toolbar")}) {
            // Created inside the loop so each spy watches the window of its own round.
            QSignalSpy shutDown(m_window.get(), &MainWindow::shuttingDown);
            if (menu == "toolbar") m_window->findChild<MainToolbar*>()->onToolbarButton(QStringLiteral("退出"));
            else itemOf(*topMenu(*m_window, menu), "退出")->trigger();
            QVERIFY(!m_window->isVisible());
            QCOMPARE(shutDown.count(), 1);
            cleanup();
            init();
        }
    }

private:
    // Visible top-level widgets other than the main window, the windows an item may have opened.
    QList<QWidget*> openWindows() const
    {
        QList<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget != m_window.get()) windows << widget;
        return windows;
    }

    // Triggers `item`; every message box it shows meanwhile is answered with
    // `button`. Returns the boxes' titles.
    QStringList triggerAnswering(QAction* item, QMessageBox::StandardButton button, QString* text = nullptr)
    {
        return answering([item] { item->trigger(); }, button, text);
    }

    // act() may block in a box's modal loop. The 10 ms timer fires inside that nested loop, finds
    // the active modal box, records its title and text, and presses the given button. If the box
    // lacks that button, it ends the box with that code instead. When several boxes appear, text
    // keeps the last one's, and the titles come back in order.
    QStringList answering(const std::function<void()>& act, QMessageBox::StandardButton button, QString* text = nullptr)
    {
        QStringList titles;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            titles << box->windowTitle();
            if (text) *text = box->text();
            if (QAbstractButton* clicked = box->button(button)) clicked->click();
            else box->done(button);
        });
        timer.start();
        act();
        return titles;
    }

    // The page window is found among the main window's children and deleted afterwards, so the
    // next call finds only the page it opened.
    void expectPage(QAction* item, const QString& title, const QString& address)
    {
        item->trigger();
        auto* page = m_window->findChild<PageWindow*>();
        QVERIFY2(page, qPrintable(title));
        QCOMPARE(page->windowTitle(), title);
        QCOMPARE(page->requestedUrl().toString(), address);
        delete page;
    }

    // Members are destroyed in reverse order: the window goes before the server and home, and the
    // recorder outlives the window.
    BrowserRecorder m_browser;
    QTemporaryDir m_programs;
    std::unique_ptr<testing::TemporaryHome> m_home;
    std::unique_ptr<testing::LocalPageServer> m_server;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(MainMenuTest)
#include "MainMenuTest.moc"
