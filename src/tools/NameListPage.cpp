#include "tools/NameListPage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "knowledge/CharacterLookups.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"
#include "tools/NameLinks.h"

namespace corvane {
namespace {

// The page around the rows; "表格一行" marks where they go.
const std::string_view kPageTemplate =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
    "<title>查看各名字属性</title>\r\n</head>\r\n<body>\r\n"
    "<table border=\"0\" width=\"950\" id=\"table1\" cellspacing=\"1\" style=\"font-size: 10pt\">\r\n"
    "\t<tr>\r\n"
    "\t\t<td width=\"96\"><font color=\"#808080\">名字</font></td>\r\n"
    "\t\t<td width=\"58\"><font color=\"#FEA010\">替换列</font></td>\r\n"
    "\t\t<td width=\"211\"><font color=\"#808080\">拼音</font></td>\r\n"
    "\t\t<td width=\"191\"><font color=\"#808080\">简体笔画</font></td>\r\n"
    "\t\t<td width=\"204\"><font color=\"#808080\">康熙笔画</font></td>\r\n"
    "\t\t<td width=\"174\"><font color=\"#808080\">五行属性</font></td>\r\n"
    "\t</tr>\r\n"
    "\t<tr>\r\n\t\t<td colspan=\"6\"><hr></td>\r\n\t</tr>\r\n"
    "表格一行"
    "</table>\r\n</body>\r\n</html>\r\n";
const std::string_view kRowsMarker = "表格一行";
const std::string_view kColumnMarker = "替换列";
const std::string_view kAddColumn = "加入自选";
const std::string_view kRemoveColumn = "删除自选";

// The row, cut at its placeholders 替换1 替换A 替换2 替换3 替换6 替换4 替换7 替换5
// (in the order they stand). A value never holds a placeholder (names are escaped
// or encoded, characters stand between markup), so filling the pieces in turn gives
// what replacing each placeholder everywhere, in the order 1 A 2 3 4 5 6 7, gives.
const std::string_view kRowPieces[] = {
    "<tr>\r\n\t\t<td>\r\n\t\t<font color=\"#0099CC\" size=3>",
    "</font>\r\n\t\t</td>\r\n\t\t<td>\r\n\t\t<a href=\"",
    "\">\r\n\t\t<img border=\"0\" src=\"",
    "\"</a></td>\r\n\t\t<td>",
    "</td>\r\n\t\t<td>",
    "<font color=\"#C0C0C0\">总:",
    "</font></td>\r\n\t\t<td>",
    "<font color=\"#C0C0C0\">总:",
    "</font></td>\r\n\t\t<td>",
    "</td>\r\n\t</tr>",
};
const std::string_view kCaptionStart = "查看各名称属性 (当前页 ";
const std::string_view kCaptionMiddle = " / 总页数 ";

const char* pictureOf(NameListKind kind)
{
    return kind == NameListKind::ResultList ? "arrow_200.gif" : "button_prvs.gif";
}

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

void appendRow(std::string& out, std::string_view body, NameListKind kind)
{
    std::string links, pinyin, simplified, kangxi, elements;
    int simplifiedSum = 0, kangxiSum = 0;
    forEachSlice(body, [&](std::string_view c) {
        CharacterAttributes a = characterAttributes(c);
        const std::string shown = htmlEscape(c);
        links.append("<a href='").append(dictionaryLink(c)).append("'><font color='#0099CC'>");
        links.append(shown).append("</font></a> ");
        pinyin.append(shown).append("(").append(htmlEscape(a.pinyin)).append(")");
        simplified.append(shown).append("(");
        appendNumber(simplified, a.simplifiedStrokes);
        simplified.append(")");
        kangxi.append(shown).append("(");
        appendNumber(kangxi, a.kangxiStrokes);
        kangxi.append(")");
        elements.append(htmlEscape(a.traditional)).append("(").append(a.element).append(")");
        simplifiedSum += a.simplifiedStrokes;
        kangxiSum += a.kangxiStrokes;
    });
    out.append(kRowPieces[0]).append(links);
    out.append(kRowPieces[1]).append(favouriteLink(body));
    out.append(kRowPieces[2]).append(pictureOf(kind));
    out.append(kRowPieces[3]).append(pinyin);
    out.append(kRowPieces[4]).append(simplified);
    out.append(kRowPieces[5]);
    appendNumber(out, simplifiedSum);
    out.append(kRowPieces[6]).append(kangxi);
    out.append(kRowPieces[7]);
    appendNumber(out, kangxiSum);
    out.append(kRowPieces[8]).append(elements);
    out.append(kRowPieces[9]);
}

// Bodies are the non-empty pieces between CR LF breaks. A break ends a body when
// the piece before it is not empty; the break's LF stands at `i`.
inline bool isBreak(const unsigned char* p, std::size_t i) { return i >= 1 && p[i] == '\n' && p[i - 1] == '\r'; }

// 0x80 in each byte of `word` that equals `byte`, 0 elsewhere (exact: no carry
// crosses a byte).
inline std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t t = word ^ (0x0101010101010101ull * byte);
    return ~(((t & low7) + low7) | t | low7);
}

inline std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The breaks that end a body, counted over LF positions [from, to) (from >= 1).
// This is the whole cost of a page change on a long list, so the bulk goes eight
// bytes at a time: a break's flag, and the flag two bytes earlier (a break right
// before it leaves an empty piece, which is no body).
std::size_t bodyEndsIn(const unsigned char* p, std::size_t from, std::size_t to)
{
    static_assert(std::endian::native == std::endian::little);
    auto endsBody = [p](std::size_t i) { return isBreak(p, i) && i != 1 && (i < 3 || !isBreak(p, i - 2)); };
    std::size_t count = 0, i = from;
    for (; i < to && i < 3; ++i) count += endsBody(i);
    if (i + 8 <= to) {
        std::uint64_t previous = (isBreak(p, i - 2) ? 0x80ull << 48 : 0) | (isBreak(p, i - 1) ? 0x80ull << 56 : 0);
        for (; i + 8 <= to; i += 8) {
            const std::uint64_t breaks = bytesEqual(load8(p + i), '\n') & bytesEqual(load8(p + i - 1), '\r');
            const std::uint64_t emptyBefore = (breaks << 16) | (previous >> 48);
            count += static_cast<std::size_t>(std::popcount(breaks & ~emptyBefore));
            previous = breaks;
        }
    }
    for (; i < to; ++i) count += endsBody(i);
    return count;
}

template <typename Bodies>
std::string pageOf(const Bodies& bodies, NameListKind kind)
{
    static const std::size_t marker = kPageTemplate.find(kRowsMarker);
    static const std::size_t column = kPageTemplate.find(kColumnMarker);
    std::string page;
    page.reserve(kPageTemplate.size() + bodies.size() * 1200);
    page.append(kPageTemplate.substr(0, column));
    page.append(kind == NameListKind::ResultList ? kAddColumn : kRemoveColumn);
    page.append(kPageTemplate.substr(column + kColumnMarker.size(), marker - column - kColumnMarker.size()));
    for (const auto& body : bodies) {
        page += '\t';
        appendRow(page, body, kind);
        page.append("\r\n");
    }
    page.append(kPageTemplate.substr(marker + kRowsMarker.size()));
    return page;
}

}  // namespace

std::string nameRow(std::string_view body, NameListKind kind)
{
    std::string row;
    appendRow(row, body, kind);
    return row;
}

std::string nameListPage(const std::vector<std::string_view>& bodies, NameListKind kind)
{
    return pageOf(bodies, kind);
}

std::size_t bodyCount(std::string_view resultBodies)
{
    const std::size_t size = resultBodies.size();
    const auto* p = reinterpret_cast<const unsigned char*>(resultBodies.data());
    return bodyEndsIn(p, 1, size) + (size > 0 && !isBreak(p, size - 1) ? 1 : 0);
}

std::size_t namePageCount(std::size_t bodies) { return (bodies + kNamesPerPage - 1) / kNamesPerPage; }

NamePage buildNamePage(std::string_view resultBodies, std::size_t page)
{
    NamePage result;
    result.pageCount = namePageCount(bodyCount(resultBodies));
    result.page = std::max<std::size_t>(1, std::min(page, std::max<std::size_t>(result.pageCount, 1)));
    const auto* p = reinterpret_cast<const unsigned char*>(resultBodies.data());
    const std::size_t size = resultBodies.size();

    // Skip the bodies of the earlier pages a block at a time, then exactly.
    std::size_t skip = (result.page - 1) * kNamesPerPage, start = 0;
    if (skip > 0) {
        constexpr std::size_t kBlock = 4096;
        std::size_t at = 1;
        while (at < size) {
            std::size_t end = std::min(size, at + kBlock);
            std::size_t ends = bodyEndsIn(p, at, end);
            if (ends >= skip) break;
            skip -= ends;
            at = end;
        }
        for (; at < size; ++at) {
            if (bodyEndsIn(p, at, at + 1) == 1 && --skip == 0) break;
        }
        start = std::min(size, at + 1);
    }
    std::vector<std::string_view> bodies;
    bodies.reserve(kNamesPerPage);
    while (start < size && bodies.size() < kNamesPerPage) {
        std::size_t end = resultBodies.find("\r\n", start);
        if (end == std::string_view::npos) end = size;
        if (end > start) bodies.push_back(resultBodies.substr(start, end - start));
        start = end + 2;
    }
    result.html = pageOf(bodies, NameListKind::ResultList);
    return result;
}

std::string buildFavouritesPage(const std::vector<std::string>& names)
{
    return pageOf(names, NameListKind::Favourites);
}

std::string namePageCaption(std::size_t page, std::size_t pageCount)
{
    return std::string(kCaptionStart) + std::to_string(page) + std::string(kCaptionMiddle) +
           std::to_string(pageCount) + ") ";
}

}  // namespace corvane
