#include "generation/CandidateName.h"

#include "evaluation/Verdicts.h"
#include "knowledge/CharacterLookups.h"

namespace corvane {

AffixTotals measureAffix(std::string_view text)
{
    NameAttributes attributes = nameAttributes(text);
    return {attributes.simplifiedSum, std::move(attributes.traditional), attributes.kangxiSum};
}

AffixFrame measureFrame(std::string_view regionPrefix, std::string_view industrySuffix)
{
    return {std::string(regionPrefix), std::string(industrySuffix), measureAffix(regionPrefix), measureAffix(industrySuffix)};
}

CandidateName buildCandidateName(const AffixFrame& frame, std::string_view body, long rowNumber)
{
    NameAttributes attributes = nameAttributes(body);
    int kangxiTotal = frame.prefix.kangxiSum + attributes.kangxiSum + frame.suffix.kangxiSum;

    CandidateName row;
    row.rowNumber = std::to_string(rowNumber);
    row.fullName.reserve(frame.regionPrefix.size() + body.size() + frame.industrySuffix.size());
    row.fullName.append(frame.regionPrefix).append(body).append(frame.industrySuffix);
    row.simplifiedTotal = std::to_string(frame.prefix.simplifiedSum + attributes.simplifiedSum + frame.suffix.simplifiedSum);
    row.traditionalForm.reserve(frame.prefix.traditionalText.size() + attributes.traditional.size() +
                                frame.suffix.traditionalText.size());
    row.traditionalForm.append(frame.prefix.traditionalText)
        .append(attributes.traditional)
        .append(frame.suffix.traditionalText);
    row.kangxiTotal = std::to_string(kangxiTotal);
    row.elements = std::move(attributes.elements);
    row.score = std::to_string(strokeScore(kangxiTotal));
    row.body = std::string(body);
    return row;
}

const std::array<ResultColumnInfo, ResultColumnCount>& resultColumns()
{
    static const std::array<ResultColumnInfo, ResultColumnCount> columns = {{
        {"\xB1\xE0\xBA\xC5", 55, true},                  // 编号
        {"\xB9\xAB\xCB\xBE\xC3\xFB", 180, false},        // 公司名
        {"\xBC\xF2\xCC\xE5\xB1\xCA\xBB\xAD", 75, true},  // 简体笔画
        {"\xB7\xB1\xCC\xE5\xD7\xD6", 180, false},        // 繁体字
        {"\xBF\xB5\xCE\xF5\xB1\xCA\xBB\xAD", 75, true},  // 康熙笔画
        {"\xCE\xE5\xD0\xD0\xCA\xF4\xD0\xD4", 80, false}, // 五行属性
        {"\xC6\xC0\xB7\xD6", 60, true},                  // 评分
        {"\xD6\xF7\xCC\xE5", 0, false},                  // 主体
    }};
    return columns;
}

const std::string& candidateField(const CandidateName& row, int column)
{
    switch (column) {
    case RowNumberColumn: return row.rowNumber;
    case FullNameColumn: return row.fullName;
    case SimplifiedTotalColumn: return row.simplifiedTotal;
    case TraditionalFormColumn: return row.traditionalForm;
    case KangxiTotalColumn: return row.kangxiTotal;
    case ElementsColumn: return row.elements;
    case ScoreColumn: return row.score;
    default: return row.body;
    }
}

}  // namespace corvane
