#pragma once
// The main window's toolbar: "公司取名", "名称测算", "重名查询", "新华字典",
// "开张吉日", "常用文档", "退出". A click is dispatched on the button's caption.

#include <QToolBar>

namespace corvane {

class MainWindow;

class MainToolbar : public QToolBar {
    Q_OBJECT
public:
    // Adds itself to the top of `window`.
    explicit MainToolbar(MainWindow& window);

    // Runs the action of the button captioned `caption`; an unknown caption does nothing.
    void onToolbarButton(const QString& caption);

private:
    MainWindow& m_window;
};

}  // namespace corvane
