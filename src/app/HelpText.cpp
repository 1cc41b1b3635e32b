/*
 * Holds the help text as a CRLF-separated string and shows it in a modal message box whose OK
 * button ends the call.
 */
#include "app/HelpText.h"

#include <QMessageBox>

#include "gui/QtText.h"

namespace corvane {

const std::string_view kHelpText =
    "『Corvane - 使用帮助』\r\n"
    "…………………………………………………………………………\r\n"
    "地区前缀：公司所在的行政区划，例如“上海”。\r\n"
    "字词限定：名称里一定要有的字，可以不填。\r\n"
    "行业后缀：行业和组织形式，例如“科技有限公司”；合起来就是“上海明星科技有限公司”这样的名称。\r\n"
    "…………………………………………………………………………\r\n"
    "生成：每点一次生成约一千个名称，每次都不一样。\r\n"
    "从结果里筛选：按五行、笔画、拼音和文字筛选列表里的名称。\r\n"
    "查看各名称属性：查看剩下的名称的各项属性和字词解释。\r\n"
    "自选列表：收藏中意的名称，随时查看。\r\n"
    "五行平衡取名法：按负责人的生辰看五行，取能补足五行的字。\r\n"
    "…………………………………………………………………………\r\n"
    "【提示】先填好公司的资料，再点右下角的“生成”。";

void showHelpText(QWidget* parent)
{
    // exec() blocks until the user closes the box.
    QMessageBox box(QMessageBox::Question, QStringLiteral("使用帮助"), toQString(kHelpText), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace corvane
