#include "gui/AnchorLayout.h"

#include <QEvent>
#include <algorithm>

namespace corvane {

AnchorLayout::AnchorLayout(QWidget* parentWidget) : QObject(parentWidget), m_parent(parentWidget)
{
    m_parent->installEventFilter(this);
}

void AnchorLayout::anchor(QWidget* control, Edges edges)
{
    const QRect area = m_parent->rect();
    const QRect box = control->geometry();
    m_entries.push_back({control, edges, area.width() - box.x() - box.width(), area.height() - box.y() - box.height()});
}

void AnchorLayout::apply()
{
    const int width = m_parent->width();
    const int height = m_parent->height();
    for (const Entry& entry : m_entries) {
        if (!entry.control) continue;
        QRect box = entry.control->geometry();
        if (entry.edges & Right) {
            if (entry.edges & Left) box.setWidth(std::max(0, width - box.x() - entry.right));
            else box.moveLeft(width - box.width() - entry.right);
        }
        if (entry.edges & Top) {
            if (entry.edges & Bottom) box.setHeight(std::max(0, height - box.y() - entry.bottom));
        } else {
            box.moveTop(height - box.height() - entry.bottom);
        }
        entry.control->setGeometry(box);
    }
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parent && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
}

}  // namespace corvane
