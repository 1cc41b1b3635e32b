#pragma once
// The program's words of the character tools (GBK): the character query window,
// the name viewer and the favourites window. Texts that carry a value are built
// by the functions of CharacterQuery.h, NameListPage.h and FavouritesList.h.

#include <string_view>

namespace corvane::tools {

// Character query window.
extern const std::string_view kQueryWindowTitle;    // 汉字属性查询
extern const std::string_view kQueryPageCaptions[4];  // in QueryKind order
extern const std::string_view kQueryInputLabel;     // 请输入要查询的字 (一次输入不能超过100个字)
extern const std::string_view kQueryOutputLabel;    // 查询结果
extern const std::string_view kQueryButton;         // 查询
extern const std::string_view kCloseButton;         // 关闭
extern const std::string_view kQueryEmptyMessage;   // 请输入至少一个字
extern const std::string_view kQueryTooLongMessage; // 输入的文字不能超过100个

// Name viewer and favourites window.
extern const std::string_view kViewerTitle;            // 查看各名字属性 (window, first tab, page title)
extern const std::string_view kViewerOpenButton;       // 查看各名称属性 (main window button)
extern const std::string_view kFavouritesTitle;        // 自选列表 (window and second tab)
extern const std::string_view kPreviousPageButton;     // 上一页
extern const std::string_view kNextPageButton;         // 下一页
extern const std::string_view kJumpToLabel;            // 跳转到
extern const std::string_view kPageLabel;              // 页
extern const std::string_view kClearButton;            // 清空
extern const std::string_view kExportButton;           // 导出
extern const std::string_view kPrintButton;            // 打印(&P)
extern const std::string_view kLandscapeHint;          // 建议使用横向打印方式
extern const std::string_view kClearQuestion;          // 是否清空自选列表？
extern const std::string_view kExportQuestion;         // 是否同时导出拼音、笔画、五行等属性？
extern const std::string_view kFavouritesEmptyCaption; // the stand-alone window's caption for an empty list

// Files in the program data directory.
extern const std::string_view kExportFileName;  // 导出列表.txt

}  // namespace corvane::tools
