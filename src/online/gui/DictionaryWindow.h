#pragma once
// The dictionary window "新华字典(收录20998个汉字,已包含全部常用字)": the content
// server's dictionary pages (index by pinyin, index by radical, one page per
// character) with a search over the program's own dictionary index.

#include <QMainWindow>
#include <string>

class QWebEngineView;

namespace corvane {

class DictionaryWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DictionaryWindow(QWidget* parent = nullptr);

    QWebEngineView* view() const { return m_view; }

    // Opening: the page of the GBK character, the not-found caption when it has
    // none, the pinyin index when it is empty.
    void showCharacter(const std::string& gbkCharacter);
    // "汉字检索": asks for a character and shows its page.
    void searchCharacter();

private:
    QWebEngineView* m_view = nullptr;
};

// Opens the window on `gbkCharacter` ("" for the pinyin index), or shows it in
// the one already open.
DictionaryWindow* openDictionaryWindow(const std::string& gbkCharacter, QWidget* parent = nullptr);

}  // namespace corvane
