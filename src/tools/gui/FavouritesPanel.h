#pragma once
// The favourites as both windows show them: the page of names (each with a delete
// button and dictionary links) and the buttons "清空", "导出" and "打印(&P)" with
// the hint "建议使用横向打印方式". The panel keeps nothing: every action asks its
// source for the list of the main window's present prefix and suffix and
// re-reads the file.

#include <QByteArray>
#include <QWidget>
#include <functional>
#include <string_view>

#include "tools/FavouritesList.h"

class QLabel;
class QPushButton;

namespace corvane {

class NameListView;

// The favourites list of the main window's industry suffix and region prefix as they stand now.
using FavouritesSource = std::function<FavouritesList()>;

// Adds a body to the list; a list that cannot take it (unreadable, too large,
// not writable) is explained in a notice. The added and contained notices are
// the caller's, as each place shows them its own way.
AddOutcome addFavourite(const FavouritesList& list, std::string_view body, QWidget* parent);

class FavouritesPanel : public QWidget {
    Q_OBJECT
public:
    explicit FavouritesPanel(FavouritesSource source, QWidget* parent = nullptr);

    NameListView* view() const { return m_view; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* printButton() const { return m_print; }

    // Builds namelist2.htm from the list and shows it; the number of names.
    std::size_t render();
    // "清空": asks, then empties the list.
    void clearList();
    // "导出": asks whether to include the attributes, writes "导出列表.txt",
    // opens it with the desktop's opener for text files and says where it is.
    void exportList();
    // "打印(&P)": the print preview of the shown page, landscape to start with.
    void printPreview();

signals:
    // After every render, with the number of names shown.
    void rendered(std::size_t count);
    void dictionaryRequested(const QByteArray& gbkCharacter);

private:
    void removeName(const QByteArray& gbkBody);

    FavouritesSource m_source;
    NameListView* m_view = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_print = nullptr;
};

}  // namespace corvane
