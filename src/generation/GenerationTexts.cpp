#include "generation/GenerationTexts.h"

namespace corvane::generation {

const std::string_view kGenerateCaption = "生成";
const std::string_view kOwnerIncompleteQuestion = "公司老板姓名未设置完整,是否继续？";
const std::string_view kCombinationLengthMessage = "组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！";
const std::string_view kPrefixQuestionStart = "'地区前缀'内含非中文字符'";
const std::string_view kSuffixQuestionStart = "'行业后缀'内含非中文字符'";
const std::string_view kCleanQuestionEnd = "',是否清除?";
const std::string_view kResultListHint = "提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。";
const std::string_view kProgressStatusStart = "进度：";
const std::string_view kRunFailedMessage = "生成时出错，已停止：";
const std::string_view kCombinationTitle = "组合模式 (将您自行输入的字进行组合产生名字)";
const std::string_view kCombinationInitialText = "美达威金誉嘉信康思晟华宏昌泰亿旭";
const std::string_view kCombinationInstruction = "请输入要用于取名的汉字。格式随意，软件会智能提取汉字。";
const std::string_view kCombinationOk = "确定(&O)";
const std::string_view kCombinationCancel = "取消(&E)";
const std::string_view kTooManyCharactersStart = "为保证正常运行,请不要输入超过50个汉字.当前字数:";
const std::string_view kCombinationArchiveName = "组词模式存档.txt";
const std::string_view kDefaultRegionPrefix = "苏州";
const std::string_view kDefaultIndustrySuffix = "软件有限公司";

}  // namespace corvane::generation
