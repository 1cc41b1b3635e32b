/*
 * Defines the two message box titles once, out of line.
 */
#include "text/MessageTitles.h"

namespace corvane {

const std::string_view QuestionTitle = "询问";
const std::string_view NoticeTitle = "提示";

}  // namespace corvane
