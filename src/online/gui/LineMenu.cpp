#include "online/gui/LineMenu.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <string>

#include "gui/QtText.h"
#include "online/ContentBase.h"

namespace corvane {
namespace {

constexpr std::string_view kUnsetLine = "（未设置）";

// The texts carry Windows line breaks; a message box wants plain ones.
QString messageText(std::string_view gbk) { return toQString(gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

LineMenu::LineMenu(ContentLines lines, SettingsStore& settings, QWidget* dialogParent)
    : QObject(dialogParent),
      m_lines(std::move(lines)),
      m_settings(settings),
      m_dialogParent(dialogParent),
      m_menu(new QMenu(toQString(kLineMenuTitle), dialogParent))
{
    setObjectName(QStringLiteral("lineMenu"));
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto item = static_cast<LineMenuItem>(i);
        QAction* action = m_menu->addAction(toQString(kLineMenuItemTexts[i]));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, item] { choose(item); });
        m_items[i] = action;
    }
    m_menu->addSeparator();
    m_explanation = m_menu->addAction(toQString(kLineExplanationItem));
    connect(m_explanation, &QAction::triggered, this, &LineMenu::explain);
    showLineAddresses();
}

LineMenu::~LineMenu() = default;

void LineMenu::setLines(ContentLines lines)
{
    m_lines = std::move(lines);
    showLineAddresses();
}

void LineMenu::showLineAddresses()
{
    for (std::size_t line = 0; line < m_lines.urls.size(); ++line) {
        const std::size_t item = static_cast<std::size_t>(LineMenuItem::Line1) + line;
        const bool unset = m_lines.urls[line].empty();
        m_items[item]->setEnabled(!unset);
        m_items[item]->setText(toQString(std::string(kLineMenuItemTexts[item]) + std::string(unset ? kUnsetLine : "")));
    }
}

void LineMenu::showLineInUse(int lineNumber) { checkOnly(checkedItemFor(lineNumber)); }

void LineMenu::checkOnly(LineMenuItem item)
{
    for (QAction* action : m_items) action->setChecked(false);
    action(item)->setChecked(true);
}

void LineMenu::choose(LineMenuItem item)
{
    if (!action(item)->isEnabled()) return;
    checkOnly(item);
    chooseLineMenuItem(m_settings, item, m_lines);
    QMessageBox::information(m_dialogParent, toQString(kLineChangedTitle), messageText(kLineChangedMessage));
}

void LineMenu::explain()
{
    QMessageBox box(QMessageBox::Question, toQString(kLineExplanationTitle),
                    messageText(lineExplanationText(contentBase(), m_versionTextLength)), QMessageBox::Ok,
                    m_dialogParent);
    box.exec();
}

}  // namespace corvane
