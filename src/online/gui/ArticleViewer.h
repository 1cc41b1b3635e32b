#pragma once
// The window "通用知识查看": a list of articles on the left (from an article
// table of "title|file" lines), the selected article's page on the right. The
// list is filled off the GUI thread; the row last read is kept in the settings
// file under the viewer's title and selected again at the next opening.

#include <QMainWindow>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

namespace corvane {

class BackgroundJob;
class SettingsStore;

// What an ArticleViewer shows.
struct ArticleViewerRequest {
    std::string title;  // GBK: the caption and the settings key of the remembered row
    std::string_view table;  // GBK "title|file" lines ended by CR LF; must outlive the window
    std::string folder;  // the server folder of the pages, e.g. "page_Gs"
};

class ArticleViewer : public QMainWindow {
    Q_OBJECT
public:
    // `settings` keeps the remembered row and must outlive the window.
    ArticleViewer(ArticleViewerRequest request, SettingsStore& settings, QWidget* parent = nullptr);
    ~ArticleViewer() override;

    QTreeWidget* articleList() const { return m_list; }
    QWebEngineView* pageView() const { return m_view; }
    // The page address of a row's file.
    QUrl articleUrl(const QString& file) const;

    // The list is being filled.
    bool isFilling() const;

signals:
    // The list is complete and the remembered row is selected (when it exists).
    void listFilled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        QString title;
        QString file;
    };
    void startFilling();
    void takeRows(const std::vector<Row>& rows);
    void showSelectedArticle(QTreeWidgetItem* selected);

    const ArticleViewerRequest m_request;
    SettingsStore& m_settings;
    QTreeWidget* m_list = nullptr;
    QWebEngineView* m_view = nullptr;
    QLabel* m_status = nullptr;
    BackgroundJob* m_filler = nullptr;  // splits the table while the list fills; joined on close
};

// Opens the viewer of the naming articles (title "取名知识", the embedded
// ArticleIndex, folder "page_Gs"), or brings the open one to the front. The
// window deletes itself on close.
ArticleViewer* openArticleViewer(SettingsStore& settings, QWidget* parent = nullptr);

}  // namespace corvane
