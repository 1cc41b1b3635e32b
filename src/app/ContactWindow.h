#pragma once
// "联系我们": what the program is, where its content service runs and how to
// report a problem; a link to the program's about page and a button "关闭".

#include <QDialog>

namespace corvane {

class ContactWindow : public QDialog {
    Q_OBJECT
public:
    explicit ContactWindow(QWidget* parent = nullptr);
};

// The program's about page on the content service in use.
QString aboutPageAddress();

// Opens the window, or brings the open one to the front; it deletes itself on close.
ContactWindow* openContactWindow(QWidget* parent);

}  // namespace corvane
