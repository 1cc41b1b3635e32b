#pragma once
// The generation run's own words (GBK), used byte for byte by the window and the tool.

#include <string_view>

namespace corvane::generation {

extern const std::string_view kGenerateCaption;  // "生成"

// 公司老板姓名未设置完整,是否继续？
extern const std::string_view kOwnerIncompleteQuestion;

// 组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！
extern const std::string_view kCombinationLengthMessage;

// '地区前缀'内含非中文字符' ... ',是否清除?
extern const std::string_view kPrefixQuestionStart;
// '行业后缀'内含非中文字符'
extern const std::string_view kSuffixQuestionStart;
extern const std::string_view kCleanQuestionEnd;  // "',是否清除?"

// 提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。
extern const std::string_view kResultListHint;

extern const std::string_view kProgressStatusStart;  // "进度："
// 生成时出错，已停止： + what went wrong
extern const std::string_view kRunFailedMessage;

// The combination window.
// 组合模式 (将您自行输入的字进行组合产生名字)
extern const std::string_view kCombinationTitle;
// 美达威金誉嘉信康思晟华宏昌泰亿旭
extern const std::string_view kCombinationInitialText;
// 请输入要用于取名的汉字。格式随意，软件会智能提取汉字。
extern const std::string_view kCombinationInstruction;
extern const std::string_view kCombinationOk;  // "确定(&O)"
extern const std::string_view kCombinationCancel;  // "取消(&E)"
// 为保证正常运行,请不要输入超过50个汉字.当前字数:
extern const std::string_view kTooManyCharactersStart;
// 组词模式存档.txt
extern const std::string_view kCombinationArchiveName;

// Defaults of the window's boxes.
extern const std::string_view kDefaultRegionPrefix;  // "苏州"
extern const std::string_view kDefaultIndustrySuffix;  // "软件有限公司"

}  // namespace corvane::generation
