#include "evaluation/gui/EvaluationWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QUrl>
#include <QWebEngineView>

#include "evaluation/EvaluationReport.h"
#include "evaluation/gui/EvaluationRun.h"
#include "gui/AnchorLayout.h"
#include "gui/BackgroundJob.h"
#include "gui/MaximisedWindow.h"
#include "gui/MessageBoxes.h"
#include "gui/Pictures.h"
#include "gui/QtText.h"
#include "knowledge/CharacterLookups.h"
#include "online/PageAddresses.h"

namespace corvane {
namespace {

constexpr std::string_view kCaption = "公司名称测算";
constexpr std::string_view kWholeNameOption = "公司、店铺、工厂等名称";
constexpr std::string_view kBareNameOption = "一般名称（如商标、产品名称等，无前后缀）";
constexpr std::string_view kInputLabel = "输入您要测试的名称";
constexpr std::string_view kEvaluate = "立刻测算 >>";
constexpr std::string_view kEvaluatingBefore = "正在测算 ";
constexpr std::string_view kEvaluatingAfter = " ,请稍等...";
constexpr std::string_view kDictionaryBefore = "『";
constexpr std::string_view kDictionaryAfter = "』的字典解释";
constexpr std::string_view kPrefixWanted = "请输入公司前缀";
constexpr std::string_view kBodyWanted = "请输入公司主体名称";
constexpr std::string_view kSuffixWanted = "请输入公司后缀";
constexpr std::string_view kBareBodyWanted = "请输入公司主体名称、商标、产品名等内容";
constexpr std::string_view kReportFileName = "temp.htm";

// Design geometry, in client pixels.
const QRect kDesignWindow(50, 50, 678, 486);
const QRect kTabStrip(2, 3, 665, 447);
const QRect kWholeNameBox(20, 46, 200, 24);
const QRect kBareNameBox(236, 46, 272, 24);
const QRect kInputLabelBox(21, 83, 131, 24);
const QRect kPrefixBox(156, 83, 88, 22);
const QRect kBodyBox(252, 83, 88, 22);
const QRect kSuffixBox(348, 83, 144, 22);
const QRect kEvaluateBox(530, 50, 113, 36);
const QRect kReportBox(13, 125, 642, 307);
const QRect kDictionaryBox(15, 41, 642, 396);
constexpr int kHintTop = 128;
constexpr int kBareBodyLeft = 156, kBareBodyWidth = 350;
constexpr int kWholeBodyLeft = 256, kWholeBodyWidth = 88;

QPointer<EvaluationWindow> g_openWindow;

std::string boxText(const QLineEdit* box) { return toGbk(box->text()); }

QUrl addressUrl(const std::string& address)
{
    return QUrl::fromEncoded(QByteArray(address.data(), static_cast<qsizetype>(address.size())));
}

}  // namespace

EvaluationWindow::EvaluationWindow(std::string programDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window), m_programDirectory(std::move(programDirectory))
{
    setObjectName(QStringLiteral("EvaluationWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQString(kCaption));
    registerPictures();
    m_job = new BackgroundJob(this);
    buildControls();
}

// A run still working finds from now on goes nowhere, and the window waits
// for it, so nothing of the run outlives the window.
EvaluationWindow::~EvaluationWindow() { m_job->stop(); }

void EvaluationWindow::closeEvent(QCloseEvent* event)
{
    m_job->stop();
    // A window shown again rates afresh.
    m_evaluate->setEnabled(true);
    QWidget::closeEvent(event);
}

bool EvaluationWindow::isEvaluating() const { return m_job->isRunning(); }

void EvaluationWindow::buildControls()
{
    setGeometry(kDesignWindow);

    // The tab strip: a bar of tabs over a pane; the first tab's controls lie on the pane.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("characterTabs"));
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(toQString(kCaption));
    const int tabHeight = m_tabs->sizeHint().height();
    m_tabs->setGeometry(kTabStrip.x(), kTabStrip.y(), kTabStrip.width(), tabHeight);
    auto* pane = new QFrame(this);
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setGeometry(kTabStrip.adjusted(0, tabHeight - 1, 0, 0));
    m_tabPane = pane;

    m_wholeName = new QRadioButton(toQString(kWholeNameOption), this);
    m_wholeName->setObjectName(QStringLiteral("wholeNameOption"));
    m_wholeName->setGeometry(kWholeNameBox);
    m_wholeName->setChecked(true);
    m_bareName = new QRadioButton(toQString(kBareNameOption), this);
    m_bareName->setObjectName(QStringLiteral("bareNameOption"));
    m_bareName->setGeometry(kBareNameBox);

    auto* label = new QLabel(toQString(kInputLabel), this);
    label->setGeometry(kInputLabelBox);
    m_prefix = new QLineEdit(this);
    m_prefix->setObjectName(QStringLiteral("prefixBox"));
    m_prefix->setGeometry(kPrefixBox);
    m_body = new QLineEdit(this);
    m_body->setObjectName(QStringLiteral("bodyBox"));
    m_body->setGeometry(kBodyBox);
    m_suffix = new QLineEdit(this);
    m_suffix->setObjectName(QStringLiteral("suffixBox"));
    m_suffix->setGeometry(kSuffixBox);

    m_evaluate = new QPushButton(toQString(kEvaluate), this);
    m_evaluate->setObjectName(QStringLiteral("evaluateButton"));
    m_evaluate->setGeometry(kEvaluateBox);

    m_report = new QWebEngineView(this);
    m_report->setObjectName(QStringLiteral("reportView"));
    m_report->setGeometry(kReportBox);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hintPicture"));
    m_hint->setGeometry(kPrefixBox.x(), kHintTop, 210, 100);
    m_hint->hide();

    m_dictionary = new QWebEngineView(this);
    m_dictionary->setObjectName(QStringLiteral("dictionaryView"));
    m_dictionary->setGeometry(kDictionaryBox);
    m_dictionary->hide();

    m_anchors = new AnchorLayout(this);
    using E = AnchorLayout::Edge;
    m_anchors->anchor(m_tabs, E::Left | E::Top | E::Right);
    m_anchors->anchor(pane, E::Left | E::Top | E::Right | E::Bottom);
    m_anchors->anchor(m_report, E::Left | E::Top | E::Right | E::Bottom);
    m_anchors->anchor(m_dictionary, E::Left | E::Top | E::Right | E::Bottom);

    for (QLineEdit* box : {m_prefix, m_body, m_suffix}) box->installEventFilter(this);
    m_hint->installEventFilter(this);
    // Return in any box asks for the rating, as the button does.
    for (QLineEdit* box : {m_prefix, m_body, m_suffix})
        connect(box, &QLineEdit::returnPressed, this, [this] { if (m_evaluate->isEnabled()) evaluateAsAsked(); });
    connect(m_evaluate, &QPushButton::clicked, this, &EvaluationWindow::evaluateAsAsked);
    connect(m_tabs, &QTabBar::currentChanged, this, &EvaluationWindow::showTab);
    connect(m_bareName, &QRadioButton::clicked, this, [this] { chooseBareName(true); });
    connect(m_wholeName, &QRadioButton::clicked, this, [this] { chooseBareName(false); });
}

void EvaluationWindow::openWith(const std::string& prefix, const std::string& body, const std::string& suffix,
                                const std::string& sourceHtml)
{
    m_sourceBody = cleanNameInput(body);
    m_sourceHtml = sourceHtml;
    // Every opening rates a whole name first, whatever the window was last used for.
    m_wholeName->setChecked(true);
    m_prefix->show();
    m_suffix->show();
    m_body->setGeometry(kBodyBox);
    m_prefix->setText(toQString(prefix));
    m_body->setText(toQString(body));
    m_suffix->setText(toQString(suffix));
    m_tabs->setCurrentIndex(0);
    showMaximisedWindow(*this);
    if (!m_body->text().isEmpty()) startEvaluation();
    else m_body->setFocus();
}

bool EvaluationWindow::wholeNameChosen() const { return !m_bareName->isChecked(); }

void EvaluationWindow::requireBox(QLineEdit* box, std::string_view message)
{
    showNotice(this, message);
    box->setFocus();
}

void EvaluationWindow::evaluateAsAsked()
{
    // A space is content here; the rating cleans it away later.
    if (wholeNameChosen()) {
        if (m_prefix->text().isEmpty()) return requireBox(m_prefix, kPrefixWanted);
        if (m_body->text().isEmpty()) return requireBox(m_body, kBodyWanted);
        if (m_suffix->text().isEmpty()) return requireBox(m_suffix, kSuffixWanted);
    } else if (m_body->text().isEmpty()) {
        return requireBox(m_body, kBareBodyWanted);
    }
    startEvaluation();
}

void EvaluationWindow::startEvaluation()
{
    EvaluationInputs inputs{boxText(m_prefix), boxText(m_body), boxText(m_suffix), wholeNameChosen(),
                            m_programDirectory + std::string(kReportFileName), std::string()};
    // The source belongs to the body it came with, not to one typed since.
    if (cleanNameInput(inputs.body) == m_sourceBody) inputs.sourceHtml = m_sourceHtml;
    const std::string shown = inputs.wholeName ? inputs.prefix + inputs.body + inputs.suffix : inputs.body;
    setWindowTitle(toQString(std::string(kEvaluatingBefore) + shown + std::string(kEvaluatingAfter)));
    m_evaluate->setEnabled(false);

    // Only the latest run shows: starting cancels the one before.
    m_job->start([inputs = std::move(inputs)](JobContext&) { return evaluateForWindow(inputs); },
                 [this](const EvaluationOutcome& outcome) { showOutcome(outcome); });
}

void EvaluationWindow::showOutcome(const EvaluationOutcome& outcome)
{
    m_prefix->setText(toQString(outcome.cleanedPrefix));
    m_body->setText(toQString(outcome.cleanedBody));
    m_suffix->setText(toQString(outcome.cleanedSuffix));
    writeReportFile(outcome);
    m_report->load(QUrl::fromLocalFile(QString::fromStdString(outcome.reportPath)));
    rebuildCharacterTabs(outcome);
    m_evaluate->setEnabled(true);
    setWindowTitle(toQString(kCaption));
    emit evaluationShown();
}

void EvaluationWindow::rebuildCharacterTabs(const EvaluationOutcome& outcome)
{
    m_tabs->setCurrentIndex(0);
    const bool visible = m_tabs->isVisible();
    m_tabs->setVisible(false);
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 1) m_tabs->removeTab(m_tabs->count() - 1);
    // Every tab added measures all tabs before it: a pasted text of thousands
    // of characters would hold the window for minutes. Names are far shorter.
    const std::size_t shown = std::min(outcome.tabCharacters.size(), MostCharacterTabs);
    for (std::size_t k = 0; k < shown; ++k) {
        const std::string& character = outcome.tabCharacters[k];
        const int index = m_tabs->addTab(toQString(character));
        // The tab keeps its bytes: a slice cut through a character shows garbled but looks up as it is.
        m_tabs->setTabData(index, QByteArray(character.data(), static_cast<qsizetype>(character.size())));
    }
    m_tabs->setVisible(visible);
    showTab(0);
}

void EvaluationWindow::showTab(int index)
{
    if (index <= 0) {
        setWindowTitle(toQString(kCaption));
        m_dictionary->hide();
        m_report->show();
        return;
    }
    const QByteArray bytes = m_tabs->tabData(index).toByteArray();
    const std::string character(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    setWindowTitle(toQString(std::string(kDictionaryBefore) + character + std::string(kDictionaryAfter)));
    m_hint->hide();
    // The report view reaches two pixels further left than the dictionary view: keep its edge from showing.
    m_report->hide();
    m_dictionary->show();
    m_dictionary->raise();
    const std::string page = character.empty() ? std::string() : dictionaryPageOf(character);
    m_dictionary->load(addressUrl(page.empty() ? dictionaryPinyinIndexAddress() : dictionaryPageAddress(page)));
}

void EvaluationWindow::chooseBareName(bool bare)
{
    m_prefix->setVisible(!bare);
    m_suffix->setVisible(!bare);
    if (bare) m_body->setGeometry(kBareBodyLeft, m_body->y(), kBareBodyWidth, m_body->height());
    else m_body->setGeometry(kWholeBodyLeft, m_body->y(), kWholeBodyWidth, m_body->height());
}

void EvaluationWindow::showHintFor(QLineEdit* box)
{
    if (!wholeNameChosen()) return;
    const char* picture = box == m_prefix ? PrefixHintResource : box == m_body ? BodyHintResource : SuffixHintResource;
    m_hint->setPixmap(QPixmap(QString::fromLatin1(picture)));
    m_hint->move(box->x(), kHintTop);
    m_hint->show();
    m_hint->raise();
}

bool EvaluationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hint) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_hint->hide();
    } else if (event->type() == QEvent::FocusIn) {
        showHintFor(static_cast<QLineEdit*>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        m_hint->hide();
    }
    return QWidget::eventFilter(watched, event);
}

EvaluationWindow* openEvaluationWindow(const std::string& prefix, const std::string& body, const std::string& suffix,
                                       const std::string& programDirectory, QWidget* parent, const std::string& sourceHtml)
{
    if (!g_openWindow) g_openWindow = new EvaluationWindow(programDirectory, parent);
    g_openWindow->openWith(prefix, body, suffix, sourceHtml);
    return g_openWindow;
}

}  // namespace corvane
