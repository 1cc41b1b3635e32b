#include "generation/gui/ResultListMenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QUrl>

#include "generation/GenerationTexts.h"
#include "generation/ResultListActions.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListModel.h"
#include "gui/LinkOpener.h"
#include "gui/MessageBoxes.h"
#include "gui/QtText.h"

namespace corvane {
namespace {

enum Item { Copy, Evaluate, WebSearch, DuplicateQuery, Fixed1, Fixed2, Fixed3, Fixed4, Favourites, Export, ItemCount };

// A name holding "&" must not lose it to a shortcut mark.
QString shown(const std::string& gbk) { return toQString(gbk).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

ResultListMenu::ResultListMenu(QTableView& list, GenerationController& controller, std::string directory)
    : QObject(&list), m_list(list), m_controller(controller), m_directory(std::move(directory))
{
    buildMenu();
    m_list.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_list, &QWidget::customContextMenuRequested, this, &ResultListMenu::showRowMenu);
    connect(&m_list, &QAbstractItemView::doubleClicked, this,
            [this] { openEvaluationFromRow(BodySource::GeneratedBody); });
    if (QItemSelectionModel* selection = m_list.selectionModel())
        connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            if (!current.isValid()) return;
            // A classics row tells where its body stands; the others, what the list offers.
            const QString source = current.data(ResultListModel::SourceNoteRole).toString();
            emit statusTextChanged(source.isEmpty() ? toQString(generation::kResultListHint) : source);
        });
}

void ResultListMenu::buildMenu()
{
    m_menu = new QMenu(&m_list);
    m_items.resize(ItemCount);
    for (int item = 0; item < ItemCount; ++item) {
        // Separators before evaluate, web search, duplicate query, fixed 1, favourites and export.
        if (item == Evaluate || item == WebSearch || item == DuplicateQuery || item == Fixed1 || item == Favourites ||
            item == Export)
            m_menu->addSeparator();
        m_items[static_cast<std::size_t>(item)] = m_menu->addAction(QString());
    }
    for (int box = 0; box < 4; ++box) m_fixedItems[static_cast<std::size_t>(box)] = m_items[Fixed1 + box];
    m_items[Export]->setText(QStringLiteral("导出所有公司名"));

    connect(m_items[Copy], &QAction::triggered, this, &ResultListMenu::copyCompanyName);
    connect(m_items[Evaluate], &QAction::triggered, this,
            [this] { openEvaluationFromRow(BodySource::FullNameWithoutAffixes); });
    connect(m_items[WebSearch], &QAction::triggered, this, &ResultListMenu::searchWeb);
    connect(m_items[DuplicateQuery], &QAction::triggered, this, &ResultListMenu::openDuplicateQuery);
    for (int box = 1; box <= 4; ++box)
        connect(m_fixedItems[static_cast<std::size_t>(box - 1)], &QAction::triggered, this,
                [this, box] { takeFixedChar(box); });
    connect(m_items[Favourites], &QAction::triggered, this, &ResultListMenu::addToFavourites);
    connect(m_items[Export], &QAction::triggered, this, &ResultListMenu::exportAllNames);
}

int ResultListMenu::currentRow() const
{
    const QModelIndex current = m_list.currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    return row < m_controller.model()->rowCount() ? row : -1;
}

bool ResultListMenu::showRowMenu(const QPoint& position)
{
    const QModelIndex at = m_list.indexAt(position);
    if (!at.isValid()) return false;
    if (at.row() != currentRow()) m_list.setCurrentIndex(at);
    const int row = currentRow();
    if (row < 0) return false;
    const CandidateName& candidate = m_controller.model()->candidate(row);
    if (candidate.fullName().empty()) return false;
    m_fullName = std::string(candidate.fullName());
    m_body = std::string(candidate.body());
    m_characters = bodyCharacters(m_body);

    m_items[Copy]->setText(QStringLiteral("复制公司名[") + shown(m_fullName) + QStringLiteral("]"));
    m_items[Evaluate]->setText(QStringLiteral("测算公司名[") + shown(m_fullName) + QStringLiteral("]"));
    m_items[WebSearch]->setText(QStringLiteral("百度搜索[") + shown(m_fullName) + QStringLiteral("]"));
    m_items[DuplicateQuery]->setText(QStringLiteral("公司重名查询[") + shown(m_body) + QStringLiteral("]"));
    setFixedItems();
    m_items[Favourites]->setText(QStringLiteral("将[") + shown(m_body) + QStringLiteral("]加入自选列表"));
    m_menu->popup(m_list.viewport()->mapToGlobal(position));
    return true;
}

void ResultListMenu::setFixedItems()
{
    // Four characters take the shorter wording on all four items. A body of
    // another length (a fixed box held several characters) offers the
    // characters it has, up to four.
    const std::size_t count = m_characters.size();
    const QString verb = count == 4 ? QStringLiteral("]设为限定词") : QStringLiteral("]设置为限定词");
    for (std::size_t k = 0; k < 4; ++k) {
        QAction* item = m_fixedItems[k];
        const bool present = k < count;
        item->setVisible(present);
        item->setText(present ? QStringLiteral("将[") + shown(m_characters[k]) + verb + QString::number(k + 1)
                              : QString());
    }
}

void ResultListMenu::openEvaluationFromRow(BodySource source)
{
    const int row = currentRow();
    if (row < 0) return;
    const CandidateName& candidate = m_controller.model()->candidate(row);
    if (candidate.fullName().empty()) return;
    const GenerationRequest inputs = m_controller.currentInputs();
    const std::string body = source == BodySource::GeneratedBody
                                 ? std::string(candidate.body())
                                 : bodyFromFullName(candidate.fullName(), inputs.regionPrefix, inputs.industrySuffix);
    emit evaluationRequested(toQString(inputs.regionPrefix), toQString(body), toQString(inputs.industrySuffix));
}

void ResultListMenu::copyCompanyName()
{
    const int row = currentRow();
    const std::string fullName = row >= 0 ? std::string(m_controller.model()->candidate(row).fullName()) : m_fullName;
    if (!fullName.empty()) QGuiApplication::clipboard()->setText(toQString(fullName));
}

QString ResultListMenu::webSearchAddress(const QString& fullName)
{
    return QStringLiteral("https://www.baidu.com/s?wd=") + QString::fromLatin1(QUrl::toPercentEncoding(fullName)) +
           QStringLiteral("&ie=utf-8");
}

void ResultListMenu::searchWeb()
{
    if (!m_fullName.empty())
        openOutsideUrl(&m_list, webSearchAddress(toQString(m_fullName)), QStringLiteral("百度搜索的结果"));
}

void ResultListMenu::openDuplicateQuery()
{
    if (!m_fullName.empty()) emit duplicateQueryRequested(toQString(m_body));
}

void ResultListMenu::takeFixedChar(int box)
{
    if (box < 1 || box > 4 || static_cast<std::size_t>(box) > m_characters.size()) return;
    emit fixedCharacterTaken(box, toQString(m_characters[static_cast<std::size_t>(box - 1)]));
}

QString ResultListMenu::favouriteAddedStatus(const QString& body)
{
    return body + QStringLiteral("-加入自选列表成功");
}

void ResultListMenu::addToFavourites()
{
    if (m_body.empty()) return;
    const GenerationRequest inputs = m_controller.currentInputs();
    emit favouritesAdditionRequested(toQString(inputs.regionPrefix), toQString(inputs.industrySuffix),
                                     toQString(m_body));
}

void ResultListMenu::exportAllNames()
{
    bool written = false;
    // The names in the order the list shows them, as the user sorted it.
    const std::string names = m_controller.model()->shownLines(FullNameColumn);
    const QString path = QString::fromStdString(exportAllNamesFile(m_directory, names, &written));
    if (!written) {
        showNotice(&m_list, toGbk(QStringLiteral("没有导出：无法写入 ") + path));
        return;
    }
    openExportedFile(&m_list, path);
}

}  // namespace corvane
