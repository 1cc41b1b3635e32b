#include "evaluation/SoundSection.h"

namespace corvane {
namespace {

constexpr std::string_view kTableStart =
    "<br><table border=\"1\" cellpadding=\"5\" bgcolor=\"#F6F6F6\" cellspacing=\"0\" width=\"98%\" "
    "bordercolordark=\"#C0C0C0\" bordercolorlight=\"#C0C0C0\" style=\"border-collapse: collapse; border-left-width: 1px; "
    "border-right-width: 1px; border-top-width: 1px\" bordercolor=\"#C0C0C0\" id=\"sound\">\r\n<tbody>\r\n";

// The reasons hold the user's characters: & < > never reach the markup as such
// (the reasons stand in cell text only, so quotes need no escaping).
// GBK trail bytes are 0x40 and above, so these ASCII bytes are always characters of their own.
std::string escaped(std::string_view text)
{
    std::string out;
    for (char byte : text) {
        switch (byte) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += byte;
        }
    }
    return out;
}

std::string row(std::string_view label, std::string_view colour, const std::string& text)
{
    return "<tr><td height=\"30\" width=\"20%\"><font color=\"" + std::string(colour) + "\">" + std::string(label) +
           "</font></td><td>" + text + "</td></tr>\r\n";
}

}  // namespace

std::string soundSection(const NameRating& rating)
{
    std::string section(kTableStart);
    section += "<tr><td height=\"30\" width=\"20%\"><b>读音与字义</b></td><td><font color=\"#ff0000\"><b>推荐：" +
               std::to_string(rating.recommendation) + "</b></font>&nbsp;分（满分100；" +
               (rating.hasHardFinding() ? "有一票否决的问题，排在最后" : "由数理评分与下列各项合计") + "）</td></tr>\r\n";
    if (rating.findings.empty()) section += row("", "#000000", "未发现问题");
    for (const RatingFinding& finding : rating.findings) {
        if (finding.weight == FindingWeight::Hard) {
            section += row("一票否决", "#ff0000", "<b>" + escaped(finding.reason) + "</b>");
        } else if (finding.points > 0) {
            section += row("加分", "#008000", escaped(finding.reason) + "（+" + std::to_string(finding.points) + "）");
        } else {
            section += row("扣分", "#800080", escaped(finding.reason) + "（" + std::to_string(finding.points) + "）");
        }
    }
    section += "</tbody>\r\n</table>\r\n";
    return section;
}

}  // namespace corvane
