#include "classics/ClassicSource.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr std::string_view kLineOpen = "「";
constexpr std::string_view kLineClose = "」";
constexpr std::string_view kBookOpen = "《";
constexpr std::string_view kBookClose = "》";
constexpr std::string_view kJoin = "·";
constexpr std::string_view kMarkOpen = "〔";
constexpr std::string_view kMarkClose = "〕";
constexpr std::string_view kAdjacent = "相连";
constexpr std::string_view kApart = "隔字";
constexpr std::string_view kTakingEnd = "取字";
constexpr std::string_view kComma = "，";
constexpr std::string_view kTang = "唐";
constexpr std::string_view kSong = "宋";

std::string escaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 && i + 1 < text.size()) {
            out.append(text.substr(i, 2));
            ++i;
        } else if (text[i] == '<') out += "&lt;";
        else if (text[i] == '>') out += "&gt;";
        else if (text[i] == '&') out += "&amp;";
        else if (text[i] == '"') out += "&quot;";
        else out += text[i];
    }
    return out;
}

}  // namespace

bool takenAdjacent(const ClassicSource& source)
{
    for (std::uint8_t k = 1; k < source.count; ++k)
        if (source.offsets[k] != source.offsets[k - 1] + 2) return false;
    return true;
}

std::string_view takingText(const ClassicSource& source) { return takenAdjacent(source) ? kAdjacent : kApart; }

std::string classicCitation(const ClassicLine& line)
{
    std::string out;
    // The collections of poems name the poet; the books name the work.
    const bool poem = line.work == ClassicWork::Tangshi || line.work == ClassicWork::Songci;
    if (!line.author.empty()) {
        if (poem) out.append(line.work == ClassicWork::Tangshi ? kTang : kSong).append(kJoin);
        out.append(line.author);
    }
    out.append(kBookOpen);
    if (poem && !line.title.empty()) {
        out.append(line.title);
    } else {
        out.append(classicWorkName(line.work));
        if (!line.title.empty()) out.append(kJoin).append(line.title);
    }
    return out.append(kBookClose);
}

std::vector<std::pair<std::string_view, bool>> lineSegments(const ClassicLines& lines, const ClassicSource& source)
{
    std::vector<std::pair<std::string_view, bool>> segments;
    std::string_view text = lines.line(source.line).text;
    std::size_t done = 0;
    for (std::uint8_t k = 0; k < source.count;) {
        std::size_t start = source.offsets[k];
        std::size_t end = start + 2;
        // Characters taken one after another form one marked piece.
        while (++k < source.count && source.offsets[k] == end) end += 2;
        if (start > done) segments.emplace_back(text.substr(done, start - done), false);
        segments.emplace_back(text.substr(start, end - start), true);
        done = end;
    }
    if (done < text.size()) segments.emplace_back(text.substr(done), false);
    return segments;
}

std::string classicSourceNote(const ClassicLines& lines, const ClassicSource& source)
{
    std::string out(kLineOpen);
    for (const auto& [piece, chosen] : lineSegments(lines, source)) {
        if (chosen) out.append(kMarkOpen).append(piece).append(kMarkClose);
        else out.append(piece);
    }
    out.append(kLineClose).append(classicCitation(lines.line(source.line)));
    return out.append(kComma).append(takingText(source)).append(kTakingEnd);
}

std::string classicSourceHtml(const ClassicLines& lines, const ClassicSource& source)
{
    std::string out(kLineOpen);
    for (const auto& [piece, chosen] : lineSegments(lines, source)) {
        if (chosen) out.append("<b><font color=\"#C00000\">").append(escaped(piece)).append("</font></b>");
        else out.append(escaped(piece));
    }
    out.append(kLineClose).append(escaped(classicCitation(lines.line(source.line))));
    return out.append(kComma).append(takingText(source)).append(kTakingEnd);
}

std::string sourceBody(const ClassicLines& lines, const ClassicSource& source)
{
    std::string body;
    std::string_view text = lines.line(source.line).text;
    for (std::uint8_t k = 0; k < source.count; ++k) body.append(text.substr(source.offsets[k], 2));
    return body;
}

std::optional<ClassicSource> findVerbatimSource(const ClassicLines& lines, std::string_view body)
{
    const std::size_t count = body.size() / 2;
    if (count == 0 || count > 8 || body.size() % 2 != 0) return std::nullopt;
    // The rarest character's lines are the fewest to look through.
    std::span<const std::uint32_t> candidates;
    for (std::size_t k = 0; k < count; ++k) {
        std::span<const std::uint32_t> holding = lines.linesHolding(body.substr(2 * k, 2));
        if (holding.empty()) return std::nullopt;
        if (k == 0 || holding.size() < candidates.size()) candidates = holding;
    }
    for (std::uint32_t id : candidates) {
        std::string_view text = lines.line(id).text;
        for (std::size_t i = 0; i + body.size() <= text.size();) {
            if (text.compare(i, body.size(), body) == 0 && i + body.size() <= 255) {
                ClassicSource source;
                source.line = id;
                source.count = static_cast<std::uint8_t>(count);
                for (std::size_t k = 0; k < count; ++k) source.offsets[k] = static_cast<std::uint8_t>(i + 2 * k);
                return source;
            }
            i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
        }
    }
    return std::nullopt;
}

}  // namespace corvane
