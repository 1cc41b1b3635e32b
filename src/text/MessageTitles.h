#pragma once
// Titles of the program's two kinds of message box (GBK): a Yes/No question,
// whose No never changes data, and a notice.

#include <string_view>

namespace corvane {

extern const std::string_view QuestionTitle;  // "询问"
extern const std::string_view NoticeTitle;  // "提示"

}  // namespace corvane
