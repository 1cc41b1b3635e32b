/*
 * A tabbed window with one page per QueryKind, each page holding its own input box, read-only
 * output box and two buttons. The tab order, the m_pages slots and the page object names all use
 * the QueryKind value as their index, which showPage and currentKind depend on. A page's query
 * button converts the typed text to GBK and passes it to queryCharacters, then shows either the
 * returned message as a notice or the returned output. openCharacterQuery keeps at most one
 * visible window through a static guarded pointer.
 */
#include "tools/gui/CharacterQueryWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/MessageBoxes.h"
#include "gui/QtText.h"
#include "tools/ToolTexts.h"

namespace corvane {
namespace {

// Object names of the pages, in the same QueryKind order as kQueryPageCaptions.
const char* const kPageNames[4] = {"element", "simplified", "kangxi", "pinyin"};

std::size_t indexOf(QueryKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

CharacterQueryWindow::CharacterQueryWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CharacterQueryWindow"));
    setWindowTitle(toQString(tools::kQueryWindowTitle));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pages"));
    // Added in enum order so tab index n is QueryKind n; showPage and currentKind cast directly
    // between the two.
    for (QueryKind kind : {QueryKind::Element, QueryKind::SimplifiedStrokes, QueryKind::KangxiStrokes, QueryKind::Pinyin})
        m_tabs->addTab(buildPage(kind), toQString(tools::kQueryPageCaptions[indexOf(kind)]));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    resize(560, 460);
}

QWidget* CharacterQueryWindow::buildPage(QueryKind kind)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(kPageNames[indexOf(kind)]));
    Page& controls = m_pages[indexOf(kind)];
    controls.input = new QPlainTextEdit(page);
    controls.input->setObjectName(QStringLiteral("input"));
    controls.output = new QPlainTextEdit(page);
    controls.output->setObjectName(QStringLiteral("output"));
    controls.output->setReadOnly(true);
    controls.query = new QPushButton(toQString(tools::kQueryButton), page);
    controls.query->setObjectName(QStringLiteral("query"));
    controls.close = new QPushButton(toQString(tools::kCloseButton), page);
    controls.close->setObjectName(QStringLiteral("close"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(controls.query);
    buttons->addWidget(controls.close);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(toQString(tools::kQueryInputLabel), page));
    layout->addWidget(controls.input, 2);
    layout->addWidget(new QLabel(toQString(tools::kQueryOutputLabel), page));
    layout->addWidget(controls.output, 3);
    layout->addLayout(buttons);

    // kind is captured by value, so each page's button queries its own controls.
    connect(controls.query, &QPushButton::clicked, this, [this, kind] { runQuery(kind); });
    // Any page's close button closes the whole window, which deletes itself when it was opened
    // through openCharacterQuery.
    connect(controls.close, &QPushButton::clicked, this, &QWidget::close);
    return page;
}

void CharacterQueryWindow::showPage(QueryKind kind) { m_tabs->setCurrentIndex(static_cast<int>(kind)); }

QueryKind CharacterQueryWindow::currentKind() const { return static_cast<QueryKind>(m_tabs->currentIndex()); }

void CharacterQueryWindow::runQuery(QueryKind kind)
{
    Page& page = m_pages[indexOf(kind)];
    // The box counts a line break as CR LF, so the limit of 200 bytes holds for what it shows.
    QString typed = page.input->toPlainText();
    // For example "a\nb" becomes "a\r\nb", four characters, so queryCharacters measures the same
    // length the box counts.
    typed.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QueryResult result = queryCharacters(toGbk(typed), kind);
    // A non-empty message means the query was refused; the previous output is left untouched.
    if (!result.message.empty()) {
        showNotice(this, result.message);
        page.input->setFocus();
        return;
    }
    page.query->setEnabled(false);
    page.output->clear();
    page.output->setPlainText(toQString(result.output));
    page.query->setEnabled(true);
}

CharacterQueryWindow* openCharacterQuery(QueryKind kind, QWidget* parent)
{
    // A closed window may still await its deletion: open a new one then.
    static QPointer<CharacterQueryWindow> open;
    // The guarded pointer turns null once the window is deleted; a visible window is reused and
    // only turned to the requested page.
    if (!open || !open->isVisible()) {
        open = new CharacterQueryWindow(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->showPage(kind);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

}  // namespace corvane
