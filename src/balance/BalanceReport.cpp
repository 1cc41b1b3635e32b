#include "balance/BalanceReport.h"

#include "balance/BirthChart.h"
#include "balance/FiveGrids.h"
#include "knowledge/CharacterLookups.h"
#include "text/CharacterSets.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"

namespace corvane {

const std::string_view NameMissingText = "姓或名不可为空";
namespace {

constexpr std::string_view kElementOrder = "金木水火土";
constexpr std::string_view kNone = "无";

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
    return "'公司老板姓名'内含非中文字符'" +
           std::string(foundCharacters) + "',是否清除?";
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
    text += "公司老板姓名:" + name + "  (" + pinyinList + ")\r\n";  // 公司老板姓名:
    text += "简体笔画:" + number(simplifiedSum) + "  " +                       // 简体笔画:
            "康熙字:" + traditional + "  " +                                           // 康熙字:
            "康熙笔画:" + number(kangxiSum) + "  " +                             // 康熙笔画:
            "五行属性:" + elements + "\r\n";                                     // 五行属性:

    FiveGrids grids = fiveGridsOf(report.surname, givenName);
    text += "天格:" + number(grids.heavenGrid) +          // 天格:
            "  地格:" + number(grids.earthGrid) +         // 地格:
            "  人格:" + number(grids.personGrid) +        // 人格:
            "  外格:" + number(grids.outerGrid) +         // 外格:
            "  总格:" + number(grids.totalGrid) +         // 总格:
            "  三才:" + grids.threeTalents + "\r\n\r\n";  // 三才:

    BirthChartResult chart = computeBirthChart(yearText, monthText, dayText, hourText);
    if (!chart.computed) {
        text = chart.failure;
        return report;
    }
    text += birthChartLines(chart.chart);

    std::string tallyText = elements + "  " + chart.chart.pillarElements;
    text += "姓名生辰八字五行总计:" + tallyText + "\r\n";  // 姓名生辰八字五行总计:
    ElementTally tally = tallyElements(tallyText);
    text += "偏重的五行元素:" + tally.overweightElements + "  ";       // 偏重的五行元素:
    text += "缺少的五行元素:" + tally.lackingElements + "\r\n\r\n";   // 缺少的五行元素:
    // 公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺
    text += "公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺\r\n";
    return report;
}

}  // namespace corvane
