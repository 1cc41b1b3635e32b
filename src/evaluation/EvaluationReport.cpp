#include "evaluation/EvaluationReport.h"

#include "evaluation/Verdicts.h"
#include "knowledge/CharacterLookups.h"
#include "text/CharacterSets.h"
#include "text/TextOperations.h"

namespace corvane {
namespace {

// The page pieces, byte for byte (GBK, CR LF line ends).

// "评分：" in red bold, the score ("分数") in size 6, then "分", right-aligned.
constexpr std::string_view kScoreBox =
    "<br>\r\n"
    "<table style=\"BORDER-TOP-WIDTH: 1px; BORDER-LEFT-WIDTH: 1px; BORDER-COLLAPSE: collapse; BORDER-RIGHT-WIDTH: 1px\" "
    "borderColor=\"#c0c0c0\" cellSpacing=\"0\" borderColorDark=\"#c0c0c0\" cellPadding=\"5\" width=\"98%\" "
    "bgColor=\"#f6f6f6\" borderColorLight=\"#c0c0c0\" border=\"1\" id=\"table1\" height=\"47\">\r\n"
    "\t<tr>\r\n"
    "\t\t<td height=\"47\" align=\"right\"><font color=\"#FF0000\"><b>\xC6\xC0\xB7\xD6\xA3\xBA<font size=\"6\">"
    "\xB7\xD6\xCA\xFD</font>&nbsp;\xB7\xD6&nbsp;&nbsp;&nbsp; </b></font></td>\r\n"
    "\t</tr>\r\n"
    "</table>\r\n";

// The grey note: strokes are counted by the Kangxi dictionary, and the rating is
// for reference only.
constexpr std::string_view kFooter =
    "<p></p>\r\n"
    "<table style=\"BORDER-TOP-WIDTH: 1px; BORDER-LEFT-WIDTH: 1px; BORDER-COLLAPSE: collapse; BORDER-RIGHT-WIDTH: 1px\" "
    "borderColor=\"#c0c0c0\" cellSpacing=\"0\" borderColorDark=\"#C0C0C0\" cellPadding=\"5\" width=\"98%\" "
    "bgColor=\"#f6f6f6\" borderColorLight=\"#C0C0C0\" border=\"1\" id=\"table1\" height=\"45\">\r\n"
    "\t<tr>\r\n"
    "\t\t<td height=\"20\"><font color=\"#C0C0C0\">\r\n"
    "\t\t&nbsp;\xCB\xB5\xC3\xF7\xA3\xBA\xB9\xAB\xCB\xBE\xC3\xFB\xB3\xC6\xB2\xE2\xCB\xE3\xB7\xA8\xCB\xF9\xD3\xC3\xD7\xD6"
    "\xB5\xC4\xB1\xCA\xBB\xAD\xD2\xD4\xA1\xB6\xBF\xB5\xCE\xF5\xD7\xD6\xB5\xE4\xA1\xB7\xCE\xAA\xD7\xBC,\xB2\xBB\xC4\xDC"
    "\xB0\xB4\xBC\xF2\xCC\xE5\xD7\xD6\xB5\xC4\xB1\xCA\xBB\xAD\xCA\xFD\xBC\xC6\xCB\xE3\xA1\xA3\xB1\xBE\xB7\xBD\xB7\xA8"
    "\xB2\xE2\xC3\xFC\xC0\xED\xD6\xBB\xB9\xA9\xB2\xCE\xBF\xBC,\xC7\xD0\xCE\xF0\xD3\xB0\xCF\xEC\xC9\xFA\xBB\xEE,\xB9\xAB"
    "\xCB\xBE\xB5\xC4\xB7\xA2\xD5\xB9\xD6\xF7\xD2\xAA\xBB\xB9\xD4\xDA\xD3\xDA\xBA\xF3\xCC\xEC\xB5\xC4\xBE\xAD\xD3\xAA!"
    "</font></td>\r\n"
    "\t</tr>\r\n"
    "</table>";

// Titled "公司评分"; the content replaces "替换".
constexpr std::string_view kPageFrame =
    "<html>\r\n"
    "\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
    "<title>\xB9\xAB\xCB\xBE\xC6\xC0\xB7\xD6</title>\r\n"
    "</head>\r\n"
    "\r\n"
    "<body>\r\n"
    "\xCC\xE6\xBB\xBB\r\n"
    "</body>\r\n"
    "\r\n"
    "</html>\r\n";

constexpr std::string_view kNamePlaceholder = "\xCF\xD4\xCA\xBE\xB9\xAB\xCB\xBE\xC3\xFB\xB3\xC6";  // 显示公司名称
constexpr std::string_view kStrokePlaceholder = "\xCF\xD4\xCA\xBE\xB1\xCA\xBB\xAD\xCA\xFD";        // 显示笔画数
constexpr std::string_view kScorePlaceholder = "\xB7\xD6\xCA\xFD";                                // 分数
constexpr std::string_view kContentPlaceholder = "\xCC\xE6\xBB\xBB";                              // 替换
constexpr std::string_view kBodyLabel = "\xD6\xF7\xCC\xE5\xC3\xFB\xB3\xC6\xA3\xBA";               // 主体名称：
constexpr std::string_view kWholeLabel = "\xD5\xFB\xCC\xE5\xC3\xFB\xB3\xC6\xA3\xBA";              // 整体名称：

std::string scoreBox(int strokes)
{
    return replaceAllText(kScoreBox, kScorePlaceholder, std::to_string(strokeScore(strokes)));
}

}  // namespace

std::string cleanNameInput(std::string_view text) { return deleteCharactersOf(text, NameRemovalSet); }

EvaluationReport evaluateName(std::string_view prefix, std::string_view body, std::string_view suffix, bool wholeName)
{
    EvaluationReport report;
    report.cleanedPrefix = cleanNameInput(prefix);
    report.cleanedBody = cleanNameInput(body);
    report.cleanedSuffix = cleanNameInput(suffix);
    if (report.cleanedBody.empty()) return report;

    // Summed apart, so an odd byte count in one part does not shift the slicing of the next.
    report.bodyStrokes = kangxiStrokeSum(report.cleanedBody);
    report.wholeStrokes = kangxiStrokeSum(report.cleanedPrefix) + report.bodyStrokes + kangxiStrokeSum(report.cleanedSuffix);

    // The totals are shown unreduced although their blocks are those of the reduced numbers.
    std::string content = verdictBlock(report.bodyStrokes);
    content = replaceAllText(content, kNamePlaceholder, report.cleanedBody);
    content = replaceAllText(content, kStrokePlaceholder, std::to_string(report.bodyStrokes));
    content += scoreBox(report.bodyStrokes);

    if (wholeName) {
        std::string whole = "<br>" + verdictBlock(report.wholeStrokes);
        whole = replaceAllText(whole, kNamePlaceholder, report.cleanedPrefix + report.cleanedBody + report.cleanedSuffix);
        whole = replaceAllText(whole, kBodyLabel, kWholeLabel);
        whole = replaceAllText(whole, kStrokePlaceholder, std::to_string(report.wholeStrokes));
        content += whole + scoreBox(report.wholeStrokes);
    }
    content += kFooter;

    report.page = replaceAllText(kPageFrame, kContentPlaceholder, content);
    return report;
}

}  // namespace corvane
