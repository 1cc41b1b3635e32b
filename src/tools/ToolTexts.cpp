/*
 * GBK display texts for the character query window, the name viewer and the favourites window.
 * They are kept as string views over literals, and the windows convert them with toQString when
 * they build their widgets.
 */
#include "tools/ToolTexts.h"

namespace corvane::tools {

const std::string_view kQueryWindowTitle = "汉字属性查询";
// CharacterQueryWindow indexes this array by the QueryKind value, so its order must stay Element,
// SimplifiedStrokes, KangxiStrokes, Pinyin.
const std::string_view kQueryPageCaptions[4] = {"五行属性查询", "简体笔画查询", "康熙笔画查询", "拼音查询"};
const std::string_view kQueryInputLabel = "请输入要查询的字 (一次输入不能超过100个字)";
const std::string_view kQueryOutputLabel = "查询结果";
const std::string_view kQueryButton = "查询";
const std::string_view kCloseButton = "关闭";
const std::string_view kQueryEmptyMessage = "请输入至少一个字";
const std::string_view kQueryTooLongMessage = "输入的文字不能超过100个";

const std::string_view kViewerTitle = "查看各名字属性";
const std::string_view kViewerOpenButton = "查看各名称属性";
const std::string_view kFavouritesTitle = "自选列表";
const std::string_view kPreviousPageButton = "上一页";
const std::string_view kNextPageButton = "下一页";
const std::string_view kJumpToLabel = "跳转到";
const std::string_view kPageLabel = "页";
const std::string_view kClearButton = "清空";
const std::string_view kExportButton = "导出";
const std::string_view kPrintButton = "打印(&P)";
const std::string_view kLandscapeHint = "建议使用横向打印方式";
const std::string_view kClearQuestion = "是否清空自选列表？";
const std::string_view kExportQuestion = "是否同时导出拼音、笔画、五行等属性？";
// FavouritesWindow uses this as its caption in place of favouritesCaption when the list has no
// names.
const std::string_view kFavouritesEmptyCaption =
    "自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)";

const std::string_view kExportFileName = "导出列表.txt";

}  // namespace corvane::tools
