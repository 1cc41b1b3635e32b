#pragma once
// Keeps controls at fixed distances from chosen edges of their parent's client
// area. Registering a control records the distances between its edges and the
// parent's edges; on every resize of the parent each control is moved:
//  - horizontally, with Right: stretched when it also has Left (its left stays),
//    else moved so its right distance stays; without Right it stays put;
//  - vertically, with Top its top stays, and it stretches when it also has
//    Bottom; without Top it keeps its height and moves so its bottom distance stays.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace corvane {

class AnchorLayout : public QObject {
    Q_OBJECT
public:
    enum Edge { Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    // Watches `parentWidget`'s resizes; owned by it.
    explicit AnchorLayout(QWidget* parentWidget);

    // Records the control's distances at the parent's present size.
    void anchor(QWidget* control, Edges edges);
    // Moves every control for the parent's present size.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        Edges edges;
        int right;   // distance to the parent's right edge at registration
        int bottom;  // distance to the parent's bottom edge
    };
    QWidget* m_parent;
    std::vector<Entry> m_entries;
};

}  // namespace corvane

Q_DECLARE_OPERATORS_FOR_FLAGS(corvane::AnchorLayout::Edges)
