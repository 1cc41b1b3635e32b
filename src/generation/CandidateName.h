#pragma once
// One row of the result list and how a body becomes one. The run's acceptance
// and the rebuild after filtering share buildCandidateName.

#include <array>
#include <string>
#include <string_view>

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

// Every field is text, as the list shows it; numbers are plain decimal.
struct CandidateName {
    std::string rowNumber;
    std::string fullName;
    std::string simplifiedTotal;
    std::string traditionalForm;
    std::string kangxiTotal;
    std::string elements;
    std::string score;
    std::string body;
};

// The row of `body`; its characters are the body's 2-byte slices.
CandidateName buildCandidateName(const AffixFrame& frame, std::string_view body, long rowNumber);

// The list's columns, in order.
enum ResultColumn { RowNumberColumn, FullNameColumn, SimplifiedTotalColumn, TraditionalFormColumn, KangxiTotalColumn,
                    ElementsColumn, ScoreColumn, BodyColumn, ResultColumnCount };

struct ResultColumnInfo {
    std::string_view title;  // GBK
    int width;               // pixels; the body column exists but is hidden
    bool numeric;
};

const std::array<ResultColumnInfo, ResultColumnCount>& resultColumns();

const std::string& candidateField(const CandidateName& row, int column);

}  // namespace corvane
