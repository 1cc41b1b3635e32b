#pragma once
// What the user can do with the rows of the result list: the right-click menu,
// the double click that opens the evaluation, the hint on a row change.
//
// The menu knows no other window: the evaluation, the duplicate-name query,
// the favourites and the fixed boxes are reached through the signals below,
// which the program's wiring connects. The region prefix and the industry
// suffix are read through the controller's input reader, as they stand now.

#include <QObject>
#include <QString>
#include <array>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QTableView;

namespace corvane {

class GenerationController;

class ResultListMenu : public QObject {
    Q_OBJECT
public:
    // `directory`: the program data directory that receives the export file.
    ResultListMenu(QTableView& list, GenerationController& controller, std::string directory);

    QMenu* menu() const { return m_menu; }
    // The menu's items in order: copy, evaluate, web search, duplicate query,
    // fixed 1 to 4, favourites, export (separators between the groups).
    const std::vector<QAction*>& items() const { return m_items; }

    // A right click at `position` (viewport coordinates): captures the row and
    // pops the menu up there. False, and nothing shown, outside any row.
    bool showRowMenu(const QPoint& position);

    // The evaluation of the current row takes the body the run generated, or
    // (the menu's item) the full name without the prefix and suffix as the boxes hold them.
    enum class BodySource { GeneratedBody, FullNameWithoutAffixes };
    void openEvaluationFromRow(BodySource source);

    // The menu's items, on the captured row.
    void copyCompanyName();
    void searchWeb();
    void openDuplicateQuery();
    void takeFixedChar(int box);  // 1 to 4
    void addToFavourites();
    // Every full name of the list, in the order shown, into the export file.
    void exportAllNames();

    // The search engine's result page for a full name, the name percent-encoded as UTF-8.
    static QString webSearchAddress(const QString& fullName);
    // Pane 1 after a body was added to the favourites.
    static QString favouriteAddedStatus(const QString& body);

signals:
    // Opens the evaluation window (not modal) for these texts.
    void evaluationRequested(const QString& regionPrefix, const QString& body, const QString& industrySuffix);
    // Opens the duplicate-name query window with `body` in its input.
    void duplicateQueryRequested(const QString& body);
    // Fixed-character box `box` (1 to 4) takes `character`, replacing its text.
    void fixedCharacterTaken(int box, const QString& character);
    // Adds `body` to the favourites of this prefix and suffix; whoever adds it
    // shows favouriteAddedStatus when it was new, and nothing when it was there.
    void favouritesAdditionRequested(const QString& regionPrefix, const QString& industrySuffix, const QString& body);
    // Pane 1 of the status bar.
    void statusTextChanged(const QString& text);

private:
    void buildMenu();
    int currentRow() const;
    void setFixedItems();

    QTableView& m_list;
    GenerationController& m_controller;
    std::string m_directory;
    QMenu* m_menu = nullptr;
    std::vector<QAction*> m_items;
    std::array<QAction*, 4> m_fixedItems{};

    // Taken at the right click, used by the items until the next one (GBK).
    std::string m_fullName;
    std::string m_body;
    std::vector<std::string> m_characters;
};

}  // namespace corvane
