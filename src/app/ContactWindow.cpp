/*
 * Builds the contact dialog: a rich-text label with the product facts and the current
 * content-service address, and a close button. The opener reuses the dialog already open under its
 * parent instead of making a second one.
 */
#include "app/ContactWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/LinkOpener.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "shell/ProductInfo.h"

namespace corvane {

QString aboutPageAddress() { return toQString(contentBase() + std::string(BuildMarker) + "/about.htm"); }

ContactWindow::ContactWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("contactWindow"));
    setWindowTitle(QStringLiteral("联系我们"));
    auto* layout = new QVBoxLayout(this);
    // The service address and the link target are HTML-escaped because they are spliced into rich
    // text.
    const QString facts =
        QStringLiteral("<p><b>%1</b>（版本 %2）：为在中国大陆注册的公司取名、测算名称。</p>"
                       "<p>文章、字典、万年历等网页由程序自带的内容服务提供，现在的地址是：<br>%3</p>"
                       "<p>遇到问题请在本项目的问题跟踪中提交，写明版本号、操作步骤、看到的结果和预期的结果。</p>"
                       "<p><a href=\"%4\">软件主页</a></p>")
            .arg(toQString(ProductName), toQString(ProductVersion), toQString(contentBase()).toHtmlEscaped(),
                 aboutPageAddress().toHtmlEscaped());
    auto* text = new QLabel(facts, this);
    text->setObjectName(QStringLiteral("contactText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Links go through linkActivated to openOutsideUrl instead of being opened by the label
    // itself.
    text->setOpenExternalLinks(false);
    connect(text, &QLabel::linkActivated, this,
            [this](const QString& link) { openOutsideUrl(this, link, QStringLiteral("软件主页")); });
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());
}

ContactWindow* openContactWindow(QWidget* parent)
{
    // Only a direct child of parent is reused. A new window is marked WA_DeleteOnClose when
    // created, so closing it deletes it.
    auto* window = parent->findChild<ContactWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new ContactWindow(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace corvane
