#pragma once
// The filter over a finished result list: the conditions of the filter window's
// four pages, the test of one body, and the pass over the whole list. Only the
// page that shows when the user confirms applies; the others are ignored.
//
// A body's characters are its 2-byte slices (character j = bytes 2j-1 and 2j),
// as the rating walks a name; position conditions cover characters 1 to 4 and
// a position the body does not have is not tested.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

enum class FilterPage { Elements = 0, Strokes = 1, Pinyin = 2, Text = 3 };
enum class StrokeKind { Simplified, Kangxi };

inline constexpr std::size_t kFilterPositions = 4;

// Element characters (GBK) in the order 金 木 水 火 土, e.g. 金火 for "metal or
// fire". For a position an empty set imposes nothing even when enabled.
struct ElementCondition {
    bool enabled = false;
    std::string elements;
};

// Both ends inclusive.
struct StrokeRange {
    bool enabled = false;
    int from = 1;
    int to = 30;
};

// Toneless pinyin as typed; compared lower-cased.
struct PinyinCondition {
    bool enabled = false;
    std::string text;
};

struct FilterSettings {
    FilterPage activePage = FilterPage::Elements;
    // Elements page
    std::array<ElementCondition, kFilterPositions> positionElements;
    ElementCondition requiredElements;  // each element must occur among the body's characters
    ElementCondition excludedElements;  // no character may have one of them
    // Strokes page
    StrokeKind strokeKind = StrokeKind::Simplified;
    std::array<StrokeRange, kFilterPositions> positionStrokeRange;
    StrokeRange totalStrokeRange{false, 1, 60};
    // Pinyin page
    std::array<PinyinCondition, kFilterPositions> positionPinyin;
    PinyinCondition containsPinyin;  // some character reads exactly this
    // Text page: the body contains it (ASCII case folded); empty keeps every non-empty body
    std::string requiredText;
};

bool bodyPassesFilter(std::string_view body, const FilterSettings& settings);

// applyFilter: resultBodies is the list's bodies, each followed by CR LF; the
// result is the bodies that pass, in order, in the same form (filteredBodies).
// `progress` (optional) gets the percentage done, 0 to 100, each value at most once.
std::string applyFilter(std::string_view resultBodies, const FilterSettings& settings,
                        const std::function<void(int)>& progress = {});

}  // namespace corvane
