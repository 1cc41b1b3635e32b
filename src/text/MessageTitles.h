#pragma once
// Titles of the program's two kinds of message box (GBK): a Yes/No question,
// whose No never changes data, and a notice.

#include <string_view>

namespace corvane {

inline constexpr std::string_view QuestionTitle = "\xD1\xAF\xCE\xCA";  // 询问
inline constexpr std::string_view NoticeTitle = "\xCC\xE1\xCA\xBE";    // 提示

}  // namespace corvane
