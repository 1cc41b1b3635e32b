#pragma once
// The HTML view of the name viewer's generated pages. Its page catches every
// click on a link of the pages before the navigation happens: a favourite or
// dictionary link is reported with its GBK value and the page stays; any other
// navigation (loading the generated pages themselves) goes ahead.

#include <QByteArray>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <string>

namespace corvane {

class NameListPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit NameListPage(QObject* parent = nullptr);

signals:
    // "ok.htm?name=": the GBK body to add or remove.
    void favouriteClicked(const QByteArray& gbkBody);
    // "zidian.htm?word=": the GBK character to look up.
    void dictionaryClicked(const QByteArray& gbkCharacter);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

class NameListView : public QWebEngineView {
    Q_OBJECT
public:
    explicit NameListView(QWidget* parent = nullptr);

    NameListPage* namePage() const { return m_page; }
    // Loads a generated page from its UTF-8 path (afresh: the file was just rewritten).
    void showFile(const std::string& path);

private:
    NameListPage* m_page;
};

}  // namespace corvane
