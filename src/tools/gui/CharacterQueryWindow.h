#pragma once
// The window "汉字属性查询": four pages, one per QueryKind, each with its own
// input box, output box and "查询"/"关闭" buttons. The work is queryCharacters;
// the window only carries the text in and out.

#include <QWidget>
#include <array>

#include "tools/CharacterQuery.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace corvane {

class CharacterQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit CharacterQueryWindow(QWidget* parent = nullptr);

    void showPage(QueryKind kind);
    QueryKind currentKind() const;
    // The page's "查询": a notice (and the focus back in the input box) or the output.
    void runQuery(QueryKind kind);

private:
    struct Page {
        QPlainTextEdit* input = nullptr;
        QPlainTextEdit* output = nullptr;
        QPushButton* query = nullptr;
        QPushButton* close = nullptr;
    };
    QWidget* buildPage(QueryKind kind);

    QTabWidget* m_tabs = nullptr;
    std::array<Page, 4> m_pages{};
};

// Opens the window on the page of `kind`, or brings the open one to the front
// and turns to that page; it deletes itself on close.
CharacterQueryWindow* openCharacterQuery(QueryKind kind, QWidget* parent = nullptr);

}  // namespace corvane
