#pragma once
// The page window: one page of the content server under a small browser
// toolbar ("返回首页", "后退", "前进", "打印本页", "关闭") with a status bar.
// Every single-article menu item and the almanac entries open it through openPage.

#include <QMainWindow>
#include <QUrl>
#include <string>
#include <string_view>

class QWebEngineView;

namespace corvane {

class PageWindow : public QMainWindow {
    Q_OBJECT
public:
    // An empty title keeps the default caption "历史上的今天".
    PageWindow(const QString& title, const QUrl& url, QWidget* parent = nullptr);

    QWebEngineView* view() const { return m_view; }
    const QUrl& requestedUrl() const { return m_requestedUrl; }

    // "返回首页": the requested page again, wherever the links have led.
    void goHome();

private:
    QWebEngineView* m_view = nullptr;
    QUrl m_requestedUrl;
};

// Opens a maximised page window captioned `gbkTitle` on `address` (built by the
// program: ASCII, values percent-encoded); it deletes itself on close.
PageWindow* openPage(std::string_view gbkTitle, const std::string& address, QWidget* parent = nullptr);

}  // namespace corvane
