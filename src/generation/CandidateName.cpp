#include "generation/CandidateName.h"

#include "evaluation/Verdicts.h"
#include "knowledge/CharacterLookups.h"
#include "naming/NameRating.h"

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

std::string_view CandidateName::field(int column) const
{
    if (column < 0 || column >= m_fields) return {};
    std::uint32_t start = column == 0 ? 0 : m_ends[static_cast<std::size_t>(column - 1)];
    return std::string_view(m_text).substr(start, m_ends[static_cast<std::size_t>(column)] - start);
}

void CandidateName::appendField(std::initializer_list<std::string_view> pieces)
{
    if (m_fields >= ResultColumnCount) return;
    for (std::string_view piece : pieces) m_text.append(piece);
    m_ends[static_cast<std::size_t>(m_fields++)] = static_cast<std::uint32_t>(m_text.size());
}

CandidateName buildCandidateName(const AffixFrame& frame, std::string_view body, long rowNumber)
{
    NameAttributes attributes = nameAttributes(body);
    const int kangxiTotal = frame.prefix.kangxiSum + attributes.kangxiSum + frame.suffix.kangxiSum;
    const std::string number = std::to_string(rowNumber);
    const std::string simplified =
        std::to_string(frame.prefix.simplifiedSum + attributes.simplifiedSum + frame.suffix.simplifiedSum);
    const std::string kangxi = std::to_string(kangxiTotal);
    const std::string score = std::to_string(strokeScore(kangxiTotal));
    const std::string recommendation = std::to_string(rateName(frame.regionPrefix, body, frame.industrySuffix).recommendation);

    CandidateName row;
    row.reserve(number.size() + 2 * (frame.regionPrefix.size() + body.size() + frame.industrySuffix.size()) +
                simplified.size() + kangxi.size() + attributes.elements.size() + score.size() + recommendation.size() +
                body.size());
    row.appendField({number});
    row.appendField({frame.regionPrefix, body, frame.industrySuffix});
    row.appendField({simplified});
    row.appendField({frame.prefix.traditionalText, attributes.traditional, frame.suffix.traditionalText});
    row.appendField({kangxi});
    row.appendField({attributes.elements});
    row.appendField({score});
    row.appendField({recommendation});
    row.appendField({body});
    return row;
}

const std::array<ResultColumnInfo, ResultColumnCount>& resultColumns()
{
    static const std::array<ResultColumnInfo, ResultColumnCount> columns = {{
        {"编号", 55, true},                  // 编号
        {"公司名", 180, false},        // 公司名
        {"简体笔画", 75, true},  // 简体笔画
        {"繁体字", 180, false},        // 繁体字
        {"康熙笔画", 75, true},  // 康熙笔画
        {"五行属性", 80, false}, // 五行属性
        {"评分", 60, true},                  // 评分
        {"推荐", 60, true},                  // 推荐
        {"主体", 0, false},                  // 主体
    }};
    return columns;
}

}  // namespace corvane
