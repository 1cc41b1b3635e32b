#pragma once
// GBK text <-> QString, for widgets. Uses the same conversion as the terminal.

#include <QString>
#include <string>
#include <string_view>

namespace corvane {

QString toQString(std::string_view gbk);
std::string toGbk(const QString& text);

}  // namespace corvane
