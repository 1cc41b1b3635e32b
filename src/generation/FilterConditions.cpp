#include "generation/FilterConditions.h"

#include <cstdint>
#include <vector>

#include "knowledge/CharacterLookups.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"

namespace corvane {
namespace {

// Element characters by bit: 金 木 水 火 土, then 未 (no element; in no set the window builds).
const std::string_view kElementBits[] = {"金", "木", "水", "火", "土", "未"};
constexpr std::uint8_t kNotLookedUp = 0xFF;

std::uint8_t elementBit(std::string_view element)
{
    for (std::size_t bit = 0; bit < std::size(kElementBits); ++bit)
        if (element == kElementBits[bit]) return static_cast<std::uint8_t>(1u << bit);
    return 0;
}

// The elements of a set as bits; characters that are no element are no member.
std::uint8_t elementMask(std::string_view elements)
{
    std::uint8_t mask = 0;
    forEachCharacter(elements, [&mask](std::string_view character) { mask |= elementBit(character); });
    return mask;
}

// ASCII letters folded to lower case, double-byte characters left whole.
std::string lowerCased(std::string_view text)
{
    std::string lowered;
    lowered.reserve(text.size());
    forEachCharacter(text, [&lowered](std::string_view character) {
        if (character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z') lowered += static_cast<char>(character[0] + 32);
        else lowered.append(character);
    });
    return lowered;
}

std::size_t codeOf(std::string_view slice)
{
    return static_cast<unsigned char>(slice[0]) * 256u + static_cast<unsigned char>(slice[1]);
}

// The conditions of the active page, prepared once, with each 2-byte text's
// attributes looked up once per filter pass.
class BodyFilter {
public:
    explicit BodyFilter(const FilterSettings& settings) : m_page(settings.activePage)
    {
        switch (m_page) {
        case FilterPage::Elements:
            for (std::size_t p = 0; p < kFilterPositions; ++p)
                if (settings.positionElements[p].enabled) m_positionElements[p] = elementMask(settings.positionElements[p].elements);
            if (settings.requiredElements.enabled) m_required = elementMask(settings.requiredElements.elements);
            if (settings.excludedElements.enabled) m_excluded = elementMask(settings.excludedElements.elements);
            m_elements.assign(65536, kNotLookedUp);
            break;
        case FilterPage::Strokes:
            m_kangxi = settings.strokeKind == StrokeKind::Kangxi;
            m_positionRanges = settings.positionStrokeRange;
            m_totalRange = settings.totalStrokeRange;
            m_strokes.assign(65536, kStrokesNotLookedUp);
            break;
        case FilterPage::Pinyin:
            for (std::size_t p = 0; p < kFilterPositions; ++p) {
                m_positionPinyin[p] = settings.positionPinyin[p];
                m_positionPinyin[p].text = lowerCased(m_positionPinyin[p].text);
            }
            m_containsPinyin = settings.containsPinyin;
            m_containsPinyin.text = lowerCased(m_containsPinyin.text);
            // "|" in the text could match across two readings: then search the joined readings.
            m_joinReadings = m_containsPinyin.enabled && m_containsPinyin.text.find('|') != std::string::npos;
            m_pinyinMatches.assign(65536, kNotLookedUp);
            break;
        case FilterPage::Text:
            m_requiredText = settings.requiredText;
            break;
        }
    }

    bool passes(std::string_view body)
    {
        switch (m_page) {
        case FilterPage::Elements: return passesElements(body);
        case FilterPage::Strokes: return passesStrokes(body);
        case FilterPage::Pinyin: return passesPinyin(body);
        case FilterPage::Text: return containsTextNoCase(body, m_requiredText);
        }
        return false;
    }

private:
    static constexpr std::int32_t kStrokesNotLookedUp = INT32_MIN;

    std::uint8_t elementAt(std::string_view slice)
    {
        std::uint8_t& bit = m_elements[codeOf(slice)];
        if (bit == kNotLookedUp) bit = elementBit(elementOf(slice));
        return bit;
    }

    int strokesAt(std::string_view slice)
    {
        std::int32_t& strokes = m_strokes[codeOf(slice)];
        if (strokes == kStrokesNotLookedUp) strokes = m_kangxi ? kangxiStrokes(slice) : simplifiedStrokes(slice);
        return strokes;
    }

    // Bit p: the reading equals position p's text; bit 4: equals the contained text.
    std::uint8_t pinyinMatchesAt(std::string_view slice)
    {
        std::uint8_t& matches = m_pinyinMatches[codeOf(slice)];
        if (matches == kNotLookedUp) {
            const std::string reading = pinyinOf(slice);
            matches = 0;
            for (std::size_t p = 0; p < kFilterPositions; ++p)
                if (reading == m_positionPinyin[p].text) matches |= static_cast<std::uint8_t>(1u << p);
            if (reading == m_containsPinyin.text) matches |= 1u << 4;
        }
        return matches;
    }

    bool passesElements(std::string_view body)
    {
        std::uint8_t present = 0;
        const std::size_t count = sliceCount(body);
        for (std::size_t j = 0; j < count; ++j) {
            std::uint8_t element = elementAt(body.substr(2 * j, 2));
            if (j < kFilterPositions && m_positionElements[j] != 0 && (element & m_positionElements[j]) == 0) return false;
            present |= element;
        }
        return (present & m_required) == m_required && (present & m_excluded) == 0;
    }

    bool passesStrokes(std::string_view body)
    {
        long total = 0;
        const std::size_t count = sliceCount(body);
        for (std::size_t j = 0; j < count; ++j) {
            int strokes = strokesAt(body.substr(2 * j, 2));
            if (j < kFilterPositions && m_positionRanges[j].enabled &&
                (strokes < m_positionRanges[j].from || strokes > m_positionRanges[j].to))
                return false;
            total += strokes;
        }
        return !m_totalRange.enabled || (total >= m_totalRange.from && total <= m_totalRange.to);
    }

    bool passesPinyin(std::string_view body)
    {
        const std::size_t count = sliceCount(body);
        bool contained = false;
        for (std::size_t j = 0; j < count; ++j) {
            std::uint8_t matches = pinyinMatchesAt(body.substr(2 * j, 2));
            if (j < kFilterPositions && m_positionPinyin[j].enabled && (matches & (1u << j)) == 0) return false;
            contained = contained || (matches & (1u << 4)) != 0;
        }
        if (!m_containsPinyin.enabled) return true;
        if (!m_joinReadings) return contained;
        std::string readings = "|";
        for (std::size_t j = 0; j < count; ++j) readings += pinyinOf(body.substr(2 * j, 2)) + "|";
        return containsTextNoCase(readings, "|" + m_containsPinyin.text + "|");
    }

    FilterPage m_page;
    std::array<std::uint8_t, kFilterPositions> m_positionElements{};
    std::uint8_t m_required = 0;
    std::uint8_t m_excluded = 0;
    std::vector<std::uint8_t> m_elements;
    bool m_kangxi = false;
    std::array<StrokeRange, kFilterPositions> m_positionRanges{};
    StrokeRange m_totalRange;
    std::vector<std::int32_t> m_strokes;
    std::array<PinyinCondition, kFilterPositions> m_positionPinyin;
    PinyinCondition m_containsPinyin;
    bool m_joinReadings = false;
    std::vector<std::uint8_t> m_pinyinMatches;
    std::string m_requiredText;
};

}  // namespace

bool bodyPassesFilter(std::string_view body, const FilterSettings& settings) { return BodyFilter(settings).passes(body); }

std::string applyFilter(std::string_view resultBodies, const FilterSettings& settings, const std::function<void(int)>& progress)
{
    // Bodies are separated by CR LF; a trailing CR LF gives no empty last body.
    // They are counted first so that the progress can be told without a list of them.
    std::size_t count = 0;
    for (std::size_t at = 0; at < resultBodies.size(); ++count) {
        std::size_t end = resultBodies.find("\r\n", at);
        at = end == std::string_view::npos ? resultBodies.size() : end + 2;
    }

    BodyFilter filter(settings);
    std::string filtered;
    int shown = -1;
    std::size_t index = 0;
    for (std::size_t start = 0; start < resultBodies.size(); ++index) {
        std::size_t end = resultBodies.find("\r\n", start);
        if (end == std::string_view::npos) end = resultBodies.size();
        const std::string_view body = resultBodies.substr(start, end - start);
        start = end + 2;
        int percent = static_cast<int>((index + 1) * 100 / count);
        if (progress && percent != shown) progress(shown = percent);
        if (filter.passes(body)) filtered.append(body).append("\r\n");
    }
    return filtered;
}

}  // namespace corvane
