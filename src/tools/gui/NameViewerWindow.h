#pragma once
// The name viewer "查看各名字属性": the present result list 25 names a page, each
// with its attributes and an arrow that adds it to the favourites, and on its
// second page the favourites themselves (FavouritesPanel).
//
// A page of the result list is built and written on a worker thread; the page
// buttons stay disabled meanwhile, and a page asked for during a build is built
// right after it (one writer of namelist.htm at a time). The window caption
// follows the page shown: the result-list caption is remembered while the
// favourites page shows its own.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "tools/ViewerFiles.h"
#include "tools/gui/FavouritesPanel.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace corvane {

class BackgroundJob;
class NameListView;

struct NameViewerSources {
    std::string directory;                      // the program data directory (UTF-8, ends in "/")
    std::function<std::string()> resultBodies;  // every body of the result list, each + CR LF
    FavouritesSource favourites;
};

class NameViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit NameViewerWindow(NameViewerSources sources, QWidget* parent = nullptr);
    ~NameViewerWindow() override;

    // Forgets the page, the filled drop-down and the caption, writes the viewer's
    // files and shows page 1 of the result list.
    void start();
    // Builds page `page` (1-based) of the result list on the worker.
    void showNamePage(std::size_t page);

    std::size_t currentPage() const { return m_page; }
    std::size_t pageCount() const { return m_pageCount; }
    bool isBuilding() const;

    NameListView* namesView() const { return m_namesView; }
    FavouritesPanel* favouritesPanel() const { return m_favourites; }
    QTabWidget* tabs() const { return m_tabs; }
    QComboBox* pageChoice() const { return m_pageChoice; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    // The framed notice of an added (or already contained) name.
    QLabel* notice() const { return m_notice; }

signals:
    // A character link was clicked, on either page: look it up in the dictionary.
    void dictionaryRequested(const QByteArray& gbkCharacter);
    // A page of the result list was built and its loading in the view has begun.
    void namePageShown(std::size_t page, std::size_t pageCount);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void namePageBuilt(const RenderedNamePage& page);
    void fillPageChoice(std::size_t pageCount);
    void addName(const QByteArray& gbkBody);
    void showNotice(const QString& text);
    void tabChanged(int index);

    NameViewerSources m_sources;
    QTabWidget* m_tabs = nullptr;
    NameListView* m_namesView = nullptr;
    QComboBox* m_pageChoice = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_notice = nullptr;
    QTimer* m_noticeTimer = nullptr;
    FavouritesPanel* m_favourites = nullptr;

    BackgroundJob* m_builder = nullptr;  // builds and writes one page at a time
    std::optional<std::size_t> m_waitingPage;
    std::size_t m_page = 1;
    std::size_t m_pageCount = 0;
    bool m_pageChoiceFilled = false;
    bool m_focusNextWhenBuilt = false;
    QString m_namePageCaption;
};

// Opens the viewer maximised on page 1, or brings the open one to the front and
// starts it afresh; it deletes itself on close. `created` tells whether the
// window is new (for connecting its signals once).
NameViewerWindow* openNameViewer(const NameViewerSources& sources, QWidget* parent = nullptr, bool* created = nullptr);

}  // namespace corvane
