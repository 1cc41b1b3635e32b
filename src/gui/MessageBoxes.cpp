/*
 * Thin wrappers over QMessageBox's static dialogs that turn GBK titles and texts into QString;
 * each call blocks until the user answers.
 */
#include "gui/MessageBoxes.h"

#include <QMessageBox>

#include "gui/QtText.h"
#include "text/MessageTitles.h"

namespace corvane {

bool askQuestion(QWidget* parent, std::string_view gbkQuestion)
{
    return QMessageBox::question(parent, toQString(QuestionTitle), toQString(gbkQuestion),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void showNotice(QWidget* parent, std::string_view gbkMessage)
{
    QMessageBox::information(parent, toQString(NoticeTitle), toQString(gbkMessage));
}

}  // namespace corvane
