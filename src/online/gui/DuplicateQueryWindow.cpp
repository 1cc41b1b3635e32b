/*
 * Runs a company-name duplicate query against the content server in one reusable window.
 * startQuery is gated by the disabled button and by a 3-second spacing flag. runDuplicateQuery
 * then cleans the name, refuses an empty or over-long key, and fetches the answer on m_query;
 * showAnswer fills the box and endQuery re-enables the button. Separately, refreshRegistryState
 * asks for the server's registry state on m_stateQuery, polls while it loads, and offers a file
 * chooser when setRegistryFileChooser has set one.
 */
#include "online/gui/DuplicateQueryWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/BackgroundJob.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "online/DuplicateQueryRequest.h"
#include "online/FetchUrl.h"
#include "registration/DuplicateQueryTerms.h"
#include "text/MessageTitles.h"

namespace corvane {
namespace {

constexpr std::string_view kTitle = "公司重名查询";
constexpr std::string_view kQueryingTitle = "查询中,请稍等...";
constexpr std::string_view kIntro = "软件将从全国100万公司名称中进行重名查询 (公司法规定同一省市内同行业不得重名)";
constexpr std::string_view kPrompt = "请输入要查询的公司主体名称 (比如『岚汐』)";
constexpr std::string_view kQueryButton = "查询";
constexpr std::string_view kChooseRegistry = "选择公司名录文件…";
constexpr std::string_view kChooseRegistryTitle = "选择公司名录文件";
constexpr std::string_view kRegistryFileFilter = "公司名录文件（一行一个公司名称） (*.txt);;所有文件 (*)";
constexpr std::string_view kTip =
    "提示:在全国范围内有重名也不一定不可以使用，公司注册时的，核名是以省市为范围，在此范围内同行业才不得重名。"
    "但是，对于知名企业，在全国范围内有保护，不得使用与其相同的名称。可用于人取名字的常用字大概在3000个左右，"
    "而可用于公司取名的字仅有几百个，所以两个字的名称组合在一起也就10万个左右，很容易重名，建议使用3字名称。\r\n";
constexpr std::string_view kSpacingMessage = "两次查询间隔不能少于3秒钟,请稍后重试";
constexpr std::string_view kNoAnswerStatus = "没有收到内容服务器的回答";
constexpr std::string_view kTooLongBefore = "要查询的名称太长（";
constexpr std::string_view kTooLongAfter = "个字），最多100个字，未进行重名查询";
static_assert(kMaxDuplicateQueryCharacters == 100, "the too-long message names the limit");

constexpr int kQuerySpacingMs = 3000;
// While the service loads a registry, its state is asked again this often.
constexpr int kRegistryLoadingPollMs = 500;

// This stays empty until setRegistryFileChooser sets it. While it is empty, the choose button
// stays hidden and a chosen file is ignored.
std::function<void(const std::string&)>& registryFileChooser()
{
    static std::function<void(const std::string&)> choose;
    return choose;
}

// The box shows lines; the program's texts end theirs with CR LF.
QString shownLines(std::string_view gbk) { return toQString(gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

DuplicateQueryWindow::DuplicateQueryWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DuplicateQueryWindow"));
    setWindowTitle(toQString(kTitle));

    m_intro = new QLabel(toQString(kIntro), this);
    m_intro->setObjectName(QStringLiteral("intro"));
    m_intro->setWordWrap(true);
    m_registryState = new QLabel(this);
    m_registryState->setObjectName(QStringLiteral("registryState"));
    m_registryState->setWordWrap(true);
    m_registryState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_registryState->hide();
    m_chooseRegistry = new QPushButton(toQString(kChooseRegistry), this);
    m_chooseRegistry->setObjectName(QStringLiteral("chooseRegistry"));
    m_chooseRegistry->hide();
    m_prompt = new QLabel(toQString(kPrompt), this);
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("queryInput"));
    // A long paste stays whole in the box; a key over the limit is refused with a message, not cut.
    m_input->setMaxLength(1 << 24);
    // The filter is needed for eventFilter, which clears the box on a double-click.
    m_input->installEventFilter(this);
    m_prompt->setBuddy(m_input);
    m_queryButton = new QPushButton(toQString(kQueryButton), this);
    m_queryButton->setObjectName(QStringLiteral("queryButton"));
    m_queryButton->setDefault(true);
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName(QStringLiteral("result"));
    m_result->setReadOnly(true);
    m_result->setPlainText(shownLines(kTip));
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_spacingTimer = new QTimer(this);
    m_spacingTimer->setObjectName(QStringLiteral("spacingTimer"));
    // The timer is single-shot: startQuery sets m_busy and starts it, and its timeout clears
    // m_busy 3000 ms later.
    m_spacingTimer->setSingleShot(true);
    m_spacingTimer->setInterval(kQuerySpacingMs);
    m_query = new BackgroundJob(this);
    // Two separate jobs let a registry-state poll and a name query run together, since starting a
    // job again cancels only that job's previous run.
    m_stateQuery = new BackgroundJob(this);

    auto* query = new QHBoxLayout;
    query->addWidget(m_input, 1);
    query->addWidget(m_queryButton);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(10, 10, 10, 4);
    content->addWidget(m_intro);
    auto* registry = new QHBoxLayout;
    registry->addWidget(m_registryState, 1);
    registry->addWidget(m_chooseRegistry, 0, Qt::AlignTop);
    content->addLayout(registry);
    content->addWidget(m_prompt);
    content->addLayout(query);
    content->addWidget(m_result, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content, 1);
    layout->addWidget(m_statusBar);
    resize(598, 425);

    connect(m_queryButton, &QPushButton::clicked, this, &DuplicateQueryWindow::startQuery);
    connect(m_input, &QLineEdit::returnPressed, this, &DuplicateQueryWindow::startQuery);
    connect(m_spacingTimer, &QTimer::timeout, this, [this] { m_busy = false; });
    connect(m_chooseRegistry, &QPushButton::clicked, this, &DuplicateQueryWindow::chooseRegistryFile);
    refreshRegistryState();
}

DuplicateQueryWindow::~DuplicateQueryWindow()
{
    m_query->stop();
    m_stateQuery->stop();
}

void DuplicateQueryWindow::refreshRegistryState()
{
    // A new question cancels the one before; the answer comes back only while the window stands.
    m_stateQuery->start([address = registryStateAddress(contentBase())](
                            JobContext& context) { return fetchUrl(address, {}, context.cancelFlag()); },
                        [this](const std::string& answer) { showRegistryState(answer); });
}

void DuplicateQueryWindow::showRegistryState(const std::string& answerGbk)
{
    const RegistryStatus status = readRegistryStatus(answerGbk);
    // A server that does not say (an older one, or none answering) leaves the line out.
    m_registryState->setVisible(!status.state.empty());
    m_registryState->setText(toQString(status.text));
    // The button shows only when a chooser is set and the state is "none" or "refused"; any other
    // state, or an empty one, hides it.
    m_chooseRegistry->setVisible(registryFileChooser() && (status.state == "none" || status.state == "refused"));
    // Each "loading" answer schedules the next question after 500 ms, so polling ends at the first
    // other state. The timer is bound to this window, so it stops with the window.
    if (status.state == "loading") QTimer::singleShot(kRegistryLoadingPollMs, this, &DuplicateQueryWindow::refreshRegistryState);
    emit registryStateShown();
}

void DuplicateQueryWindow::chooseRegistryFile()
{
    const QString file = QFileDialog::getOpenFileName(this, toQString(kChooseRegistryTitle), QString(),
                                                      toQString(kRegistryFileFilter));
    if (file.isEmpty() || !registryFileChooser()) return;
    registryFileChooser()(file.toStdString());
    // The state is asked again at once, so the line reflects the new file.
    refreshRegistryState();
}

void DuplicateQueryWindow::takePrefill(const QString& text)
{
    // An empty prefill keeps what is already typed; the focus moves to the box either way.
    if (!text.isEmpty()) m_input->setText(text);
    m_input->setFocus(Qt::OtherFocusReason);
}

void DuplicateQueryWindow::startQuery()
{
    if (!m_queryButton->isEnabled()) return;  // Enter while a query runs
    // Within 3 seconds of the last start, the query is refused. The timer is not restarted, so the
    // wait is not lengthened.
    if (m_busy) {
        QMessageBox box(QMessageBox::Question, toQString(NoticeTitle), toQString(kSpacingMessage), QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    m_busy = true;
    // The spacing counts from the start of a query, not from its answer.
    m_spacingTimer->start();
    m_queryButton->setEnabled(false);
    runDuplicateQuery();
}

void DuplicateQueryWindow::runDuplicateQuery()
{
    setWindowTitle(toQString(kQueryingTitle));
    m_statusBar->clearMessage();
    // The name is converted to GBK and cleaned. The box is rewritten when the cleaned text
    // differs, so it shows exactly what is sent.
    const std::string key = cleanDuplicateQueryText(toGbk(m_input->text()));
    const QString cleaned = toQString(key);
    if (cleaned != m_input->text()) m_input->setText(cleaned);
    // An empty key ends without a request and without queryFinished, but m_busy still holds for
    // the 3 seconds.
    if (key.empty()) {
        endQuery();
        return;
    }
    // The server searches no longer key either; sent, a huge paste would only be refused for its address length.
    const qsizetype characters = cleaned.trimmed().size();
    if (characters > static_cast<qsizetype>(kMaxDuplicateQueryCharacters)) {
        m_result->setPlainText(toQString(kTooLongBefore) + QString::number(characters) + toQString(kTooLongAfter));
        endQuery();
        emit queryFinished();
        return;
    }

    m_query->start([address = duplicateQueryAddress(contentBase(), key)](
                       JobContext& context) { return fetchUrl(address, {}, context.cancelFlag()); },
                   [this](const std::string& answer) { showAnswer(answer); });
}

void DuplicateQueryWindow::showAnswer(const std::string& answerGbk)
{
    QPalette palette = m_result->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_result->setPalette(palette);
    m_result->setPlainText(shownLines(duplicateQueryAnswerLines(answerGbk)));
    // An empty answer counts as no reply: the box gets the no-duplicate text and the status bar
    // says no answer came.
    if (answerGbk.empty()) {
        m_result->setPlainText(toQString(kNoDuplicateFoundText));
        m_statusBar->showMessage(toQString(kNoAnswerStatus));
    }
    endQuery();
    emit queryFinished();
}

void DuplicateQueryWindow::endQuery()
{
    // Only the button and the title are reset; m_busy is left to the spacing timer.
    m_queryButton->setEnabled(true);
    setWindowTitle(toQString(kTitle));
}

void DuplicateQueryWindow::closeEvent(QCloseEvent* event)
{
    m_spacingTimer->stop();
    m_busy = false;
    // Stopping both jobs drops any answer still on its way, so no callback reaches a closing
    // window.
    m_query->stop();
    m_stateQuery->stop();
    endQuery();
    QWidget::closeEvent(event);
}

bool DuplicateQueryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The double-click clears the box and is consumed, so it does not also select a word.
    if (watched == m_input && event->type() == QEvent::MouseButtonDblClick) {
        m_input->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void setRegistryFileChooser(std::function<void(const std::string& path)> choose)
{
    // This replaces any chooser set before. An empty function hides the button at the next state
    // answer.
    registryFileChooser() = std::move(choose);
}

namespace {

// `prefill` ("" for none) goes into the box.
DuplicateQueryWindow* showDuplicateQueryWindow(const QString& prefill, QWidget* parent)
{
    // A closed window may still await its deletion: open a new one then.
    static QPointer<DuplicateQueryWindow> open;
    // A hidden window, closed but not yet deleted, is replaced; the old one is left to its pending
    // deletion.
    if (!open || !open->isVisible()) {
        open = new DuplicateQueryWindow(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    open->takePrefill(prefill);
    return open;
}

}  // namespace

DuplicateQueryWindow* openDuplicateQuery(const QString& body, QWidget* parent)
{
    return showDuplicateQueryWindow(body, parent);
}

DuplicateQueryWindow* openDuplicateQueryFromToolbar(QWidget* parent)
{
    // The toolbar passes no prefill, so a reused window keeps the text already typed.
    return showDuplicateQueryWindow(QString(), parent);
}

}  // namespace corvane
