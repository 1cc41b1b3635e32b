#pragma once
// The window "公司常用文档下载": a banner across the top, below it the content
// server's list of common company-registration documents, and a status bar.

#include <QMainWindow>

class QWebEngineView;

namespace corvane {

class DocumentsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DocumentsWindow(QWidget* parent = nullptr);

    QWebEngineView* view() const { return m_view; }

private:
    QWebEngineView* m_view = nullptr;
};

// Opens the window maximised, or brings the open one to the front; it deletes itself on close.
DocumentsWindow* openDocumentsWindow(QWidget* parent = nullptr);

}  // namespace corvane
