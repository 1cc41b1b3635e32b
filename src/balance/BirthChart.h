#pragma once
// The company owner's birth chart: the four pillars of the birth date and hour
// with their nayin names and elements, and the block of report lines about them.
// All texts are GBK.

#include <array>
#include <string>
#include <string_view>

namespace corvane {

struct BirthChart {
    std::string solarText;        // 2008年9月10日15时, the inputs as typed
    std::string weekday;          // 星期日 ... 星期六
    std::string lunarText;        // 戊子年八月十一日申时
    std::string hourBranch;       // 申
    std::string springFestival;   // 2月7日: the lunar new year of the typed year
    std::array<std::string, 4> pillars;        // year, month, day, hour: 戊子 辛酉 癸丑 庚申
    std::array<std::string, 4> nayin;          // 霹雳火 ...
    std::array<std::string, 4> nayinElement;   // last character of each nayin name
    std::string pillarElements;   // 土水  金金  水土  金金
    std::string missingElements;  // of 金木水火土, those absent from pillarElements
    std::string zodiac;           // 鼠
};

// "所选时间不存在": the date or hour typed does not exist.
extern const std::string_view NoSuchTimeText;
// "所选时间超出历法范围(1901年2月19日至2048年12月31日)": a real date the calendar does not cover.
extern const std::string_view OutsideCalendarText;

struct BirthChartResult {
    bool computed = false;
    BirthChart chart;     // when computed
    std::string failure;  // otherwise: NoSuchTimeText or OutsideCalendarText
};

// The chart of the owner born at the typed year, month, day and hour.
BirthChartResult computeBirthChart(std::string_view yearText, std::string_view monthText, std::string_view dayText,
                                   std::string_view hourText);

// The eight lines about the chart, each ending in CR LF, the last followed by an empty line.
std::string birthChartLines(const BirthChart& chart);

// Earthly branch of an hour 0-23 (two-hour periods, 23 is 子); "未知" for any other number.
std::string hourBranchOf(int hour);

// Element of a heavenly stem or earthly branch character.
std::string stemBranchElement(std::string_view character);

struct NayinEntry {
    std::string entry;    // 甲子乙丑海中金
    std::string name;     // 海中金
    std::string element;  // 金
};
// The nayin entry holding the pillar; empty texts when no entry holds it.
NayinEntry nayinOf(std::string_view pillar);

}  // namespace corvane
