#include "cli/commands/GenerateFilterOptions.h"

#include <climits>
#include <optional>
#include <utility>

#include "cli/CommandLine.h"
#include "cli/WholeNumber.h"
#include "text/TextSlices.h"

namespace corvane::cli {
namespace {

const std::string_view kElementOrder[] = {"金", "木", "水", "火", "土"};

struct PageOptions {
    FilterPage page;
    const char* name;
    std::vector<std::string> options;
};

const std::vector<PageOptions>& pageOptions()
{
    static const std::vector<PageOptions> pages = {
        {FilterPage::Elements, "elements", {"--filter-elements", "--filter-required", "--filter-excluded"}},
        {FilterPage::Strokes, "strokes", {"--filter-strokes", "--filter-range", "--filter-total"}},
        {FilterPage::Pinyin, "pinyin", {"--filter-pinyin", "--filter-contains-pinyin"}},
        {FilterPage::Text, "text", {"--filter-text"}},
    };
    return pages;
}

// The elements of a value in the fixed order 金 木 水 火 土, or nothing when a
// character of it is no element.
std::optional<std::string> readElements(const std::string& value)
{
    bool present[5] = {};
    bool valid = true;
    forEachCharacter(value, [&](std::string_view character) {
        bool known = false;
        for (std::size_t i = 0; i < 5; ++i) {
            if (character == kElementOrder[i]) present[i] = known = true;
        }
        valid = valid && known;
    });
    if (!valid) return std::nullopt;
    std::string elements;
    for (std::size_t i = 0; i < 5; ++i)
        if (present[i]) elements += kElementOrder[i];
    return elements;
}

bool readBound(std::string_view text, int& number)
{
    auto read = readWholeNumber(text, INT_MAX);
    if (read) number = static_cast<int>(*read);
    return read.has_value();
}

// FROM-TO, both whole numbers.
bool readRange(const std::string& value, StrokeRange& range)
{
    std::size_t dash = value.find('-');
    if (dash == std::string::npos) return false;
    range.enabled = true;
    return readBound(std::string_view(value).substr(0, dash), range.from) &&
           readBound(std::string_view(value).substr(dash + 1), range.to);
}

}  // namespace

const char kFilterUsage[] =
    "[--filter-elements P=金水]... [--filter-required 木] [--filter-excluded 火] | "
    "[--filter-strokes simplified|kangxi] [--filter-range P=FROM-TO]... [--filter-total FROM-TO] | "
    "[--filter-pinyin P=PINYIN]... [--filter-contains-pinyin PINYIN] | [--filter-text TEXT]";

const std::vector<std::string>& filterValueOptions()
{
    static const std::vector<std::string> options = [] {
        std::vector<std::string> all;
        for (const PageOptions& page : pageOptions()) all.insert(all.end(), page.options.begin(), page.options.end());
        return all;
    }();
    return options;
}

FilterOptions readFilterOptions(const Invocation& invocation, int nameLength,
                                const std::array<std::string, 4>& cleanedFixedChars)
{
    FilterOptions result;
    std::string firstOption;
    const PageOptions* chosen = nullptr;
    for (const PageOptions& page : pageOptions()) {
        for (const std::string& option : page.options) {
            if (!invocation.flag(option)) continue;
            if (chosen && chosen != &page) {
                result.error = option + " (" + page.name + " page) cannot go with " + firstOption + " (" +
                               chosen->name + " page): the filter applies one page at a time";
                return result;
            }
            if (!chosen) firstOption = option;
            chosen = &page;
        }
    }
    if (!chosen) return result;
    result.given = true;
    FilterSettings& settings = result.settings;
    settings.activePage = chosen->page;

    // P=VALUE for a position the window offers: within the name, not fixed.
    auto position = [&](const std::string& option, const std::string& value) -> std::optional<std::size_t> {
        if (value.size() < 2 || value[1] != '=' || value[0] < '1' || value[0] > '4') {
            result.error = option + " takes P=VALUE with P from 1 to 4";
            return std::nullopt;
        }
        const int p = value[0] - '0';
        if (p > nameLength) {
            result.error = option + " " + value.substr(0, 1) + "=...: names of " + std::to_string(nameLength) +
                           " characters have no position " + std::to_string(p);
            return std::nullopt;
        }
        if (!cleanedFixedChars[static_cast<std::size_t>(p - 1)].empty()) {
            result.error = option + " " + value.substr(0, 1) + "=...: position " + std::to_string(p) +
                           " holds the fixed character and cannot be filtered";
            return std::nullopt;
        }
        return static_cast<std::size_t>(p - 1);
    };

    for (const std::string& value : invocation.values("--filter-elements")) {
        auto p = position("--filter-elements", value);
        if (!p) return result;
        auto elements = readElements(value.substr(2));
        if (!elements) {
            result.error = "--filter-elements takes P= followed by elements of 金木水火土";
            return result;
        }
        settings.positionElements[*p] = {true, *elements};
    }
    for (auto [option, condition] : {std::pair{"--filter-required", &settings.requiredElements},
                                     std::pair{"--filter-excluded", &settings.excludedElements}}) {
        if (!invocation.flag(option)) continue;
        auto elements = readElements(invocation.value(option));
        if (!elements || elements->empty()) {
            result.error = std::string(option) + " takes elements of 金木水火土";
            return result;
        }
        *condition = {true, *elements};
    }

    if (invocation.flag("--filter-strokes")) {
        const std::string kind = invocation.value("--filter-strokes");
        if (kind != "simplified" && kind != "kangxi") {
            result.error = "--filter-strokes must be simplified or kangxi";
            return result;
        }
        settings.strokeKind = kind == "kangxi" ? StrokeKind::Kangxi : StrokeKind::Simplified;
    }
    for (const std::string& value : invocation.values("--filter-range")) {
        auto p = position("--filter-range", value);
        if (!p) return result;
        if (!readRange(value.substr(2), settings.positionStrokeRange[*p])) {
            result.error = "--filter-range takes P=FROM-TO with whole numbers";
            return result;
        }
    }
    if (invocation.flag("--filter-total") && !readRange(invocation.value("--filter-total"), settings.totalStrokeRange)) {
        result.error = "--filter-total takes FROM-TO with whole numbers";
        return result;
    }

    for (const std::string& value : invocation.values("--filter-pinyin")) {
        auto p = position("--filter-pinyin", value);
        if (!p) return result;
        settings.positionPinyin[*p] = {true, value.substr(2)};
    }
    if (invocation.flag("--filter-contains-pinyin"))
        settings.containsPinyin = {true, invocation.value("--filter-contains-pinyin")};

    settings.requiredText = invocation.value("--filter-text");
    return result;
}

}  // namespace corvane::cli
