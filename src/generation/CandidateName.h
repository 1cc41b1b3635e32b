#pragma once
// One row of the result list and how a body becomes one. The run's acceptance
// and the rebuild after filtering share buildCandidateName.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "classics/ClassicSource.h"

namespace corvane {

// Totals of a region prefix or an industry suffix, measured once per run.
struct AffixTotals {
    int simplifiedSum = 0;
    std::string traditionalText;
    int kangxiSum = 0;
};

AffixTotals measureAffix(std::string_view text);

// What every row of one list shares: the affixes as they stood and their totals.
struct AffixFrame {
    std::string regionPrefix;
    std::string industrySuffix;
    AffixTotals prefix;
    AffixTotals suffix;
};

AffixFrame measureFrame(std::string_view regionPrefix, std::string_view industrySuffix);

// The list's columns, in order.
// RecommendationColumn holds NameRating's recommendation (0 to 100) of the row's body.
enum ResultColumn { RowNumberColumn, FullNameColumn, SimplifiedTotalColumn, TraditionalFormColumn, KangxiTotalColumn,
                    ElementsColumn, ScoreColumn, RecommendationColumn, BodyColumn, ResultColumnCount };

// One row of the list. Every field is text, as the list shows it (numbers in
// plain decimal). The fields share one buffer: a list of a hundred thousand
// rows then costs one allocation per row and moves cheaply.
class CandidateName {
public:
    std::string_view field(int column) const;
    std::string_view rowNumber() const { return field(RowNumberColumn); }
    std::string_view fullName() const { return field(FullNameColumn); }
    std::string_view simplifiedTotal() const { return field(SimplifiedTotalColumn); }
    std::string_view traditionalForm() const { return field(TraditionalFormColumn); }
    std::string_view kangxiTotal() const { return field(KangxiTotalColumn); }
    std::string_view elements() const { return field(ElementsColumn); }
    std::string_view score() const { return field(ScoreColumn); }
    std::string_view recommendation() const { return field(RecommendationColumn); }
    std::string_view body() const { return field(BodyColumn); }

    // Appends the next field; fields are added in column order.
    void appendField(std::initializer_list<std::string_view> pieces);
    void reserve(std::size_t bytes) { m_text.reserve(bytes); }

    // The line a classics body was taken from; none for the other modes.
    const std::optional<ClassicSource>& source() const { return m_source; }
    void setSource(const std::optional<ClassicSource>& source) { m_source = source; }

private:
    std::string m_text;
    std::optional<ClassicSource> m_source;
    std::array<std::uint32_t, ResultColumnCount> m_ends{};
    int m_fields = 0;
};

// The row of `body`; its characters are the body's 2-byte slices.
CandidateName buildCandidateName(const AffixFrame& frame, std::string_view body, long rowNumber);

struct ResultColumnInfo {
    std::string_view title;  // GBK
    int width;               // pixels; the body column exists but is hidden
    bool numeric;
};

const std::array<ResultColumnInfo, ResultColumnCount>& resultColumns();

}  // namespace corvane
