#pragma once
// The menu "访问线路设置": automatic choice or one of the three content-server
// lines, and the explanation. The check mark shows the line in use once the
// probe has decided; a click changes the remembered line for the next start
// only (the line in use stays what it is for this run). A line without an
// address cannot be chosen.

#include <QObject>
#include <array>
#include <cstddef>
#include <utility>

#include "online/ContentLines.h"

class QAction;
class QMenu;
class QWidget;

namespace corvane {

class SettingsStore;

class LineMenu : public QObject {
    Q_OBJECT
public:
    // `dialogParent` owns this object, its menu and its message boxes; a click
    // saves the remembered line in `settings`.
    LineMenu(ContentLines lines, SettingsStore& settings, QWidget* dialogParent);
    ~LineMenu() override;

    QMenu* menu() const { return m_menu; }
    QAction* action(LineMenuItem item) const { return m_items[static_cast<std::size_t>(item)]; }
    QAction* explanationAction() const { return m_explanation; }

    // The lines a click remembers (line 1 is known once the content service runs).
    void setLines(ContentLines lines);
    // The probe's decision: checks the item of the line in use (1..3, 0 for none).
    void showLineInUse(int lineNumber);
    // The length of the version text received, for the explanation's "标记".
    void setVersionTextLength(std::size_t length) { m_versionTextLength = length; }

private:
    // A line without an address is greyed out and says so: it never answers, so it cannot be chosen.
    void showLineAddresses();
    void checkOnly(LineMenuItem item);
    void choose(LineMenuItem item);
    void explain();

    ContentLines m_lines;
    SettingsStore& m_settings;
    QWidget* m_dialogParent;
    QMenu* m_menu;
    std::array<QAction*, 4> m_items{};
    QAction* m_explanation = nullptr;
    std::size_t m_versionTextLength = 0;
};

}  // namespace corvane
