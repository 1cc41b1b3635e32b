#include "balance/BalanceReport.h"

#include "balance/BirthChart.h"
#include "balance/FiveGrids.h"
#include "knowledge/CharacterLookups.h"
#include "text/CharacterSets.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"

namespace corvane {
namespace {

constexpr std::string_view kElementOrder = "\xBD\xF0\xC4\xBE\xCB\xAE\xBB\xF0\xCD\xC1";  // 金木水火土
constexpr std::string_view kNone = "\xCE\xDE";                                           // 无

std::string number(int value) { return std::to_string(value); }

}  // namespace

ElementTally tallyElements(std::string_view tallyText)
{
    ElementTally tally;
    for (std::size_t i = 0; i < tally.counts.size(); ++i) {
        std::string_view element = kElementOrder.substr(2 * i, 2);
        for (long at = findText(tallyText, element); at >= 1; at = findText(tallyText, element, at + 2))
            ++tally.counts[i];
        if (tally.counts[i] >= 4) tally.overweightElements += element;
        if (tally.counts[i] == 0) tally.lackingElements += element;
    }
    if (tally.overweightElements.empty()) tally.overweightElements = kNone;
    if (tally.lackingElements.empty()) tally.lackingElements = kNone;
    return tally;
}

std::string nonChineseSurnameQuestion(std::string_view foundCharacters)
{
    // '公司老板姓名'内含非中文字符'...',是否清除?
    return "'\xB9\xAB\xCB\xBE\xC0\xCF\xB0\xE5\xD0\xD5\xC3\xFB'\xC4\xDA\xBA\xAC\xB7\xC7\xD6\xD0\xCE\xC4\xD7\xD6\xB7\xFB'" +
           std::string(foundCharacters) + "',\xCA\xC7\xB7\xF1\xC7\xE5\xB3\xFD?";
}

BalanceReport buildBalanceReport(std::string_view surname, std::string_view givenName, std::string_view yearText,
                                 std::string_view monthText, std::string_view dayText, std::string_view hourText,
                                 const BalanceQuestion& ask)
{
    BalanceReport report;
    report.surname = surname;
    if (surname.empty() || givenName.empty()) {
        report.text = NameMissingText;
        return report;
    }
    std::string found = charactersPresent(surname, NonChineseSet);
    if (!found.empty() && ask && ask(nonChineseSurnameQuestion(found)))
        report.surname = deleteCharactersOf(surname, NonChineseSet);

    const std::string name = report.surname + std::string(givenName);
    int simplifiedSum = 0, kangxiSum = 0;
    std::string pinyinList, elements, traditional;
    forEachSlice(name, [&](std::string_view character) {
        CharacterAttributes attributes = characterAttributes(character);
        simplifiedSum += attributes.simplifiedStrokes;
        kangxiSum += attributes.kangxiStrokes;
        pinyinList += attributes.pinyin + "  ";
        elements += attributes.element;
        traditional += attributes.traditional;
    });
    if (pinyinList.size() >= 2) pinyinList.resize(pinyinList.size() - 2);

    std::string& text = report.text;
    text += "\xB9\xAB\xCB\xBE\xC0\xCF\xB0\xE5\xD0\xD5\xC3\xFB:" + name + "  (" + pinyinList + ")\r\n";  // 公司老板姓名:
    text += "\xBC\xF2\xCC\xE5\xB1\xCA\xBB\xAD:" + number(simplifiedSum) + "  " +                       // 简体笔画:
            "\xBF\xB5\xCE\xF5\xD7\xD6:" + traditional + "  " +                                           // 康熙字:
            "\xBF\xB5\xCE\xF5\xB1\xCA\xBB\xAD:" + number(kangxiSum) + "  " +                             // 康熙笔画:
            "\xCE\xE5\xD0\xD0\xCA\xF4\xD0\xD4:" + elements + "\r\n";                                     // 五行属性:

    FiveGrids grids = fiveGridsOf(report.surname, givenName);
    text += "\xCC\xEC\xB8\xF1:" + number(grids.heavenGrid) +          // 天格:
            "  \xB5\xD8\xB8\xF1:" + number(grids.earthGrid) +         // 地格:
            "  \xC8\xCB\xB8\xF1:" + number(grids.personGrid) +        // 人格:
            "  \xCD\xE2\xB8\xF1:" + number(grids.outerGrid) +         // 外格:
            "  \xD7\xDC\xB8\xF1:" + number(grids.totalGrid) +         // 总格:
            "  \xC8\xFD\xB2\xC5:" + grids.threeTalents + "\r\n\r\n";  // 三才:

    BirthChartResult chart = computeBirthChart(yearText, monthText, dayText, hourText);
    if (!chart.computed) {
        text = chart.failure;
        return report;
    }
    text += birthChartLines(chart.chart);

    std::string tallyText = elements + "  " + chart.chart.pillarElements;
    text += "\xD0\xD5\xC3\xFB\xC9\xFA\xB3\xBD\xB0\xCB\xD7\xD6\xCE\xE5\xD0\xD0\xD7\xDC\xBC\xC6:" + tallyText + "\r\n";  // 姓名生辰八字五行总计:
    ElementTally tally = tallyElements(tallyText);
    text += "\xC6\xAB\xD6\xD8\xB5\xC4\xCE\xE5\xD0\xD0\xD4\xAA\xCB\xD8:" + tally.overweightElements + "  ";       // 偏重的五行元素:
    text += "\xC8\xB1\xC9\xD9\xB5\xC4\xCE\xE5\xD0\xD0\xD4\xAA\xCB\xD8:" + tally.lackingElements + "\r\n\r\n";   // 缺少的五行元素:
    // 公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺
    text += "\xB9\xAB\xCB\xBE\xC8\xA1\xC3\xFB\xD3\xC3\xD7\xD6\xBD\xA8\xD2\xE9:\xB2\xBB\xB4\xF8\xC6\xAB\xD6\xD8\xB5\xC4\xCE\xE5"
            "\xD0\xD0\xD4\xAA\xCB\xD8,\xB2\xB9\xC9\xCF\xC8\xB1\xC9\xD9\xB5\xC4\xCE\xE5\xD0\xD0\xD4\xAA\xCB\xD8,\xCE\xE5\xD0\xD0"
            "\xC6\xBD\xBA\xE2,\xB7\xE7\xB5\xF7\xD3\xEA\xCB\xB3\r\n";
    return report;
}

}  // namespace corvane
