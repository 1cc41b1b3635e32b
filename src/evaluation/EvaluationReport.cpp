#include "evaluation/EvaluationReport.h"

#include "evaluation/SoundSection.h"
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
    "\t<tr>\r\n\t\t<td height=\"47\" align=\"right\"><font color=\"#FF0000\"><b>评分：<font size=\"6\">"
    "分数</font>&nbsp;分&nbsp;&nbsp;&nbsp; </b></font></td>\r\n"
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
    "\t\t&nbsp;说明：公司名称测算法所用字的笔画以《康熙字典》为准,不能按简体字的笔画数计算。本方法测命理只供参考,切勿影响生活,公司的发展主要还在于后天的经营!</font></td>\r\n\t</tr>\r\n"
    "</table>";

// Titled "公司评分"; the content replaces "替换".
constexpr std::string_view kPageFrame =
    "<html>\r\n"
    "\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
    "<title>公司评分</title>\r\n</head>\r\n\r\n<body>\r\n替换\r\n</body>\r\n\r\n</html>\r\n";

constexpr std::string_view kNamePlaceholder = "显示公司名称";
constexpr std::string_view kStrokePlaceholder = "显示笔画数";
constexpr std::string_view kScorePlaceholder = "分数";
constexpr std::string_view kContentPlaceholder = "替换";
constexpr std::string_view kBodyLabel = "主体名称：";
constexpr std::string_view kWholeLabel = "整体名称：";
constexpr std::string_view kSourceStart = "<p><b>出处：</b>";
constexpr std::string_view kSourceEnd = "</p>\r\n";

std::string scoreBox(int strokes)
{
    return replaceAllText(kScoreBox, kScorePlaceholder, std::to_string(strokeScore(strokes)));
}

}  // namespace

std::string cleanNameInput(std::string_view text) { return deleteCharactersOf(text, NameRemovalSet); }

EvaluationReport evaluateName(std::string_view prefix, std::string_view body, std::string_view suffix, bool wholeName,
                              std::string_view sourceHtml)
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
    // A bare name is heard alone; a company name is read as a whole.
    content += wholeName ? soundSection(rateName(report.cleanedPrefix, report.cleanedBody, report.cleanedSuffix))
                         : soundSection(rateName({}, report.cleanedBody, {}));
    if (!sourceHtml.empty()) content.append(kSourceStart).append(sourceHtml).append(kSourceEnd);
    content += kFooter;

    report.page = replaceAllText(kPageFrame, kContentPlaceholder, content);
    return report;
}

}  // namespace corvane
