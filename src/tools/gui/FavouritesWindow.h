#pragma once
// The stand-alone favourites window "自选列表": the favourites of the main
// window's present prefix and suffix, with "清空", "导出" and "打印(&P)". Its
// caption gives the number of names, or for an empty list how to add some.

#include <QByteArray>
#include <QWidget>

#include "tools/gui/FavouritesPanel.h"

namespace corvane {

class FavouritesWindow : public QWidget {
    Q_OBJECT
public:
    explicit FavouritesWindow(FavouritesSource source, QWidget* parent = nullptr);

    FavouritesPanel* panel() const { return m_panel; }
    // Re-reads the list and shows it.
    void refresh();

signals:
    void dictionaryRequested(const QByteArray& gbkCharacter);

private:
    FavouritesPanel* m_panel;
};

// Opens the window maximised, or brings the open one to the front; either way
// it shows the list of the prefix and suffix the main window holds now. It
// deletes itself on close. `created` tells whether the window is new.
FavouritesWindow* openFavouritesWindow(FavouritesSource source, QWidget* parent = nullptr, bool* created = nullptr);

}  // namespace corvane
