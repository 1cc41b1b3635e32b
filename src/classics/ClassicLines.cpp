#include "classics/ClassicLines.h"

#include <algorithm>
#include <cstring>

#include "text/EmbeddedText.h"

CORVANE_DECLARE_EMBEDDED(corvaneClassics_shijing)
CORVANE_DECLARE_EMBEDDED(corvaneClassics_chuci)
CORVANE_DECLARE_EMBEDDED(corvaneClassics_lunyu)
CORVANE_DECLARE_EMBEDDED(corvaneClassics_daxue)
CORVANE_DECLARE_EMBEDDED(corvaneClassics_zhongyong)
CORVANE_DECLARE_EMBEDDED(corvaneClassics_mengzi)
CORVANE_DECLARE_EMBEDDED(corvaneClassics_tangshi)
CORVANE_DECLARE_EMBEDDED(corvaneClassics_songci)

namespace corvane {
namespace {

constexpr std::array<std::string_view, kClassicWorkCount> kWorkNames = {
    "诗经", "楚辞", "论语", "大学", "中庸", "孟子", "唐诗", "宋词",
};

// The two bytes of a GBK character as one number.
std::size_t codeOf(std::string_view character)
{
    return (static_cast<std::size_t>(static_cast<unsigned char>(character[0])) << 8) |
           static_cast<unsigned char>(character[1]);
}

bool isChineseCode(unsigned lead, unsigned trail)
{
    if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE) return true;  // GB2312
    if (lead >= 0x81 && lead <= 0xA0 && trail >= 0x40 && trail <= 0xFE && trail != 0x7F) return true;
    if (lead >= 0xAA && lead <= 0xFE && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F) return true;
    return false;
}

}  // namespace

// Compressed rows: the lines of character code c are ids[starts[c] .. starts[c + 1]).
struct ClassicLines::Index {
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> ids;
};

std::string_view classicWorkName(ClassicWork work) { return kWorkNames[static_cast<std::size_t>(work)]; }

std::optional<ClassicWork> classicWorkNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kWorkNames.size(); ++i)
        if (kWorkNames[i] == name) return static_cast<ClassicWork>(i);
    return std::nullopt;
}

bool isClassicCharacter(std::string_view character)
{
    return character.size() == 2 &&
           isChineseCode(static_cast<unsigned char>(character[0]), static_cast<unsigned char>(character[1]));
}

ClassicLines::ClassicLines(const std::array<std::string_view, kClassicWorkCount>& texts) : m_texts(texts)
{
    for (std::size_t w = 0; w < kClassicWorkCount; ++w) {
        m_workBegin[w] = static_cast<std::uint32_t>(m_lines.size());
        std::string_view text = texts[w];
        bool inPiece = false;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty() || line[0] == '#') {
                // a comment or a blank line
            } else if (line[0] == '@') {
                line.remove_prefix(1);
                std::size_t bar = line.find('|');
                Piece piece{line.substr(0, bar), bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1)};
                m_pieces.push_back(piece);
                inPiece = true;
            } else if (inPiece && line.size() <= UINT16_MAX) {
                m_lines.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(line.size()),
                                   static_cast<ClassicWork>(w), static_cast<std::uint32_t>(m_pieces.size() - 1)});
            }
            start = end + 1;
        }
    }
    m_workBegin[kClassicWorkCount] = static_cast<std::uint32_t>(m_lines.size());
}

ClassicLines::~ClassicLines() = default;

const ClassicLines& ClassicLines::builtIn()
{
    static const ClassicLines lines({
        CORVANE_EMBEDDED_TEXT(corvaneClassics_shijing),
        CORVANE_EMBEDDED_TEXT(corvaneClassics_chuci),
        CORVANE_EMBEDDED_TEXT(corvaneClassics_lunyu),
        CORVANE_EMBEDDED_TEXT(corvaneClassics_daxue),
        CORVANE_EMBEDDED_TEXT(corvaneClassics_zhongyong),
        CORVANE_EMBEDDED_TEXT(corvaneClassics_mengzi),
        CORVANE_EMBEDDED_TEXT(corvaneClassics_tangshi),
        CORVANE_EMBEDDED_TEXT(corvaneClassics_songci),
    });
    return lines;
}

ClassicLine ClassicLines::line(std::uint32_t id) const
{
    const Record& record = m_lines[id];
    const Piece& piece = m_pieces[record.piece];
    return {m_texts[static_cast<std::size_t>(record.work)].substr(record.offset, record.length), record.work,
            piece.title, piece.author};
}

const ClassicLines::Index& ClassicLines::index() const
{
    std::call_once(m_indexOnce, [this] {
        auto index = std::make_unique<Index>();
        // Each line once under each character it holds: the last line seen
        // under a character is kept beside it (line id + 1; 0 for none yet).
        std::vector<std::uint32_t> lastLine(0x10000, 0);
        auto forEachDistinct = [this, &lastLine](std::uint32_t id, auto&& visit) {
            std::string_view text = line(id).text;
            for (std::size_t i = 0; i < text.size();) {
                if (static_cast<unsigned char>(text[i]) < 0x80 || i + 1 >= text.size()) {
                    ++i;
                    continue;
                }
                std::string_view character = text.substr(i, 2);
                i += 2;
                if (!isClassicCharacter(character)) continue;
                std::size_t code = codeOf(character);
                if (lastLine[code] == id + 1) continue;
                lastLine[code] = id + 1;
                visit(code);
            }
        };
        index->starts.assign(0x10000 + 1, 0);
        for (std::uint32_t id = 0; id < m_lines.size(); ++id)
            forEachDistinct(id, [&](std::size_t code) { ++index->starts[code + 1]; });
        for (std::size_t c = 1; c < index->starts.size(); ++c) index->starts[c] += index->starts[c - 1];
        index->ids.resize(index->starts.back());
        std::vector<std::uint32_t> next(index->starts.begin(), index->starts.end() - 1);
        std::fill(lastLine.begin(), lastLine.end(), 0);
        for (std::uint32_t id = 0; id < m_lines.size(); ++id)
            forEachDistinct(id, [&](std::size_t code) { index->ids[next[code]++] = id; });
        m_index = std::move(index);
    });
    return *m_index;
}

std::span<const std::uint32_t> ClassicLines::linesHolding(std::string_view character) const
{
    if (!isClassicCharacter(character)) return {};
    const Index& lookup = index();
    std::size_t code = codeOf(character);
    return std::span<const std::uint32_t>(lookup.ids).subspan(lookup.starts[code], lookup.starts[code + 1] - lookup.starts[code]);
}

}  // namespace corvane
