#include "content/CompanyRegistry.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "registration/GbkCharacters.h"

namespace corvane {
namespace {

using registration::RegistryEncoding;

std::size_t characterLength(std::string_view text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]) >= 0x80 && index + 1 < text.size() ? 2 : 1;
}

std::uint16_t codeAt(std::string_view text, std::size_t index, std::size_t length)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    return length == 2 ? static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[index + 1])) : lead;
}

// Calls visit(code) for each character of a GBK text.
template <typename Visit>
void forEachCode(std::string_view text, Visit&& visit)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text, i);
        visit(codeAt(text, i, length));
        i += length;
    }
}

bool containsOnBoundary(std::string_view name, std::string_view key)
{
    for (std::size_t i = 0; i + key.size() <= name.size(); i += characterLength(name, i)) {
        if (std::memcmp(name.data() + i, key.data(), key.size()) == 0) return true;
    }
    return false;
}

// Lists for the pairs of a text this long: about one for every two characters,
// at least 4096, at most 4M (16 MB of list starts).
std::size_t listCountFor(std::size_t textBytes)
{
    std::size_t lists = std::size_t{1} << 12;
    while (lists < textBytes / 4 && lists < (std::size_t{1} << 22)) lists *= 2;
    return lists;
}

std::uint32_t listOf(std::uint32_t pair, std::size_t mask)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(pair) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

std::uint64_t nameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }

constexpr std::uint64_t kTagBits = 0xFFFFFFFF00000000ull;

}  // namespace

CompanyRegistry::CompanyRegistry(std::string fileBytes)
    : CompanyRegistry(registration::decodeRegistryText(std::move(fileBytes)))
{
}

CompanyRegistry::CompanyRegistry(registration::RegistryText text)
{
    m_summary.encoding = text.encoding;
    m_summary.linesWithOddBytes = text.linesWithOddBytes;
    addNames(std::move(text.gbk));
    buildIndex();
}

void CompanyRegistry::addNames(std::string gbk)
{
    // One pass over the lines: each new name is moved to the front of the same
    // text, so the names take no more room than the file. The table of names
    // seen holds the upper half of a name's hash and its number + 1 (0 = empty
    // slot); it grows with the names kept, never with the lines read.
    m_text = std::move(gbk);
    m_starts.assign(1, 0);
    std::vector<std::uint64_t> seen(1024, 0);
    const auto grow = [&] {
        std::vector<std::uint64_t> bigger(seen.size() * 2, 0);
        const std::size_t mask = bigger.size() - 1;
        for (const std::uint64_t entry : seen) {
            if (entry == 0) continue;
            std::size_t slot = nameHash(name((entry & 0xFFFFFFFFu) - 1)) & mask;
            while (bigger[slot] != 0) slot = (slot + 1) & mask;
            bigger[slot] = entry;
        }
        seen.swap(bigger);
    };

    std::size_t written = 0, i = 0;
    while (i < m_text.size()) {
        // The text is valid GBK, so no trail byte is ever a line break.
        std::size_t end = i;
        while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r') ++end;
        // Still in place: names are written only in front of the lines not yet read.
        const std::string_view line = registration::trimRegistryLine(std::string_view(m_text).substr(i, end - i));
        // A line ends at LF, CR or CR LF; the break after the last line starts no new one.
        i = end + (end + 1 < m_text.size() && m_text[end] == '\r' && m_text[end + 1] == '\n' ? 2 : 1);
        if (line.empty()) {
            ++m_summary.blankLines;
            continue;
        }
        if (line.size() > kMaxNameBytes) {
            ++m_summary.longLines;
            continue;
        }
        const std::uint64_t hash = nameHash(line);
        const std::uint64_t tag = hash & kTagBits;
        if ((size() + 1) * 2 > seen.size()) grow();
        const std::size_t mask = seen.size() - 1;
        std::size_t slot = hash & mask;
        while (seen[slot] != 0 && ((seen[slot] & kTagBits) != tag || name((seen[slot] & 0xFFFFFFFFu) - 1) != line))
            slot = (slot + 1) & mask;
        if (seen[slot] != 0) {
            ++m_summary.duplicateLines;
            continue;
        }
        if (size() == kMaxNames) {
            ++m_summary.linesOverLimit;
            continue;
        }
        seen[slot] = tag | (size() + 1);
        std::memmove(m_text.data() + written, line.data(), line.size());
        written += line.size();
        m_starts.push_back(static_cast<std::uint32_t>(written));
    }
    seen = {};
    m_text.resize(written);
    m_text.shrink_to_fit();
    m_starts.shrink_to_fit();
    m_summary.names = size();
}

void CompanyRegistry::buildIndex()
{
    const auto names = static_cast<std::uint32_t>(size());
    const std::size_t lists = listCountFor(m_text.size());
    const std::size_t mask = lists - 1;
    // While building, side by side so one cache line serves both: the name last
    // put in the list + 1 (a name counts once per list), and the list's count,
    // later its write position.
    struct ListBuild {
        std::uint32_t lastName = 0;
        std::uint32_t count = 0;
    };
    std::vector<ListBuild> building(lists);
    // The same for each single character, whose list keeps only its first kMaxMatches + 1 names.
    std::vector<ListBuild> characters(65536);

    // The lists of one name's pairs. Those of the next name are fetched while
    // this name's are used: nearly every list of a large index misses the cache.
    std::vector<std::uint32_t> pairs, nextPairs;
    const auto listsOf = [&](std::uint32_t id, std::vector<std::uint32_t>& out) {
        out.clear();
        if (id >= names) return;
        std::uint32_t previous = 0;
        forEachCode(name(id), [&](std::uint16_t code) {
            if (previous != 0) {
                out.push_back(listOf(previous << 16 | code, mask));
                __builtin_prefetch(&building[out.back()]);
            }
            previous = code;
        });
    };

    // Every name in order, each character and each pair's list once per name:
    // calls onCharacter(id, entry of the character) and onList(id, entry of the list).
    const auto forEachName = [&](auto&& onCharacter, auto&& onList) {
        listsOf(0, nextPairs);
        for (std::uint32_t id = 0; id < names; ++id) {
            pairs.swap(nextPairs);
            listsOf(id + 1, nextPairs);
            forEachCode(name(id), [&](std::uint16_t code) {
                ListBuild& entry = characters[code];
                if (entry.lastName == id + 1) return;
                entry.lastName = id + 1;
                onCharacter(id, code, entry);
            });
            for (std::uint32_t list : pairs) {
                ListBuild& entry = building[list];
                if (entry.lastName == id + 1) continue;
                entry.lastName = id + 1;
                onList(id, entry);
            }
        }
    };

    // First pass: count the names of each list.
    forEachName([](std::uint32_t, std::uint16_t, ListBuild& entry) { entry.count += entry.count <= kMaxMatches; },
                [](std::uint32_t, ListBuild& entry) { ++entry.count; });

    // Each list starts where the one before ends.
    m_listStarts.resize(lists + 1);
    std::uint32_t begin = 0;
    for (std::size_t list = 0; list < lists; ++list) {
        m_listStarts[list] = begin;
        begin += building[list].count;
        building[list] = {0, m_listStarts[list]};
    }
    m_listStarts[lists] = begin;
    m_postings.assign(begin, 0);
    m_firstNameStarts.resize(characters.size() + 1);
    begin = 0;
    for (std::size_t code = 0; code < characters.size(); ++code) {
        m_firstNameStarts[code] = begin;
        begin += characters[code].count;
        characters[code] = {0, m_firstNameStarts[code]};
    }
    m_firstNameStarts[characters.size()] = begin;
    m_firstNames.assign(begin, 0);

    // Second pass: write the name numbers.
    forEachName(
        [&](std::uint32_t id, std::uint16_t code, ListBuild& entry) {
            if (entry.count < m_firstNameStarts[code + 1]) m_firstNames[entry.count++] = id;
        },
        [&](std::uint32_t id, ListBuild& entry) { m_postings[entry.count++] = id; });
}

std::pair<const std::uint32_t*, const std::uint32_t*> CompanyRegistry::pairList(std::uint32_t pair) const
{
    const std::size_t b = listOf(pair, m_listStarts.size() - 2);
    return {m_postings.data() + m_listStarts[b], m_postings.data() + m_listStarts[b + 1]};
}

CompanyRegistry::Matches CompanyRegistry::query(std::string_view keyGbk, std::size_t limit) const
{
    Matches matches;
    limit = std::min(limit, kMaxMatches);
    const std::string key = registration::validGbkPart(keyGbk);
    std::vector<std::uint16_t> codes;
    forEachCode(key, [&](std::uint16_t code) { codes.push_back(code); });
    if (codes.empty()) return matches;

    if (codes.size() == 1) {
        const std::uint32_t* first = m_firstNames.data() + m_firstNameStarts[codes[0]];
        const std::size_t count = m_firstNameStarts[codes[0] + 1] - m_firstNameStarts[codes[0]];
        for (std::size_t k = 0; k < count && k < limit; ++k) matches.names.push_back(name(first[k]));
        matches.more = count > limit;
        return matches;
    }

    // The two shortest lists of the key's pairs: walk the shortest, keep what the
    // second also holds, and confirm the whole key in the name.
    using List = std::pair<const std::uint32_t*, const std::uint32_t*>;
    std::vector<List> pairs;
    for (std::size_t k = 0; k + 1 < codes.size(); ++k) {
        const List list = pairList(static_cast<std::uint32_t>(codes[k]) << 16 | codes[k + 1]);
        if (list.first == list.second) return matches;
        pairs.push_back(list);
    }
    std::sort(pairs.begin(), pairs.end(), [](const List& a, const List& b) {
        const auto lengthA = a.second - a.first, lengthB = b.second - b.first;
        return lengthA != lengthB ? lengthA < lengthB : a.first < b.first;
    });
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

    const auto [rarest, rarestEnd] = pairs[0];
    const std::uint32_t* other = nullptr;
    const std::uint32_t* otherEnd = nullptr;
    if (pairs.size() > 1) std::tie(other, otherEnd) = pairs[1];
    for (const std::uint32_t* id = rarest; id != rarestEnd; ++id) {
        if (other) {
            // Galloping search: the lists are ascending, so `other` only moves forward.
            std::size_t step = 1;
            while (other + step < otherEnd && other[step] < *id) step *= 2;
            other = std::lower_bound(other + step / 2, std::min(other + step + 1, otherEnd), *id);
            if (other == otherEnd) break;
            if (*other != *id) continue;
        }
        const std::string_view candidate = name(*id);
        if (!containsOnBoundary(candidate, key)) continue;
        if (matches.names.size() == limit) {
            matches.more = true;
            break;
        }
        matches.names.push_back(candidate);
    }
    return matches;
}

RegistryLookup CompanyRegistry::lookup(std::string_view keyGbk, std::size_t limit) const
{
    const Matches matches = query(keyGbk, limit);
    RegistryLookup found;
    found.names.assign(matches.names.begin(), matches.names.end());
    found.more = matches.more;
    return found;
}

std::string CompanyRegistry::summaryText() const { return registrySummaryText(m_summary); }

std::size_t CompanyRegistry::memoryBytes() const
{
    return m_text.capacity() + sizeof(std::uint32_t) * (m_starts.capacity() + m_listStarts.capacity() + m_postings.capacity() +
                                                         m_firstNameStarts.capacity() + m_firstNames.capacity());
}

std::string registrySummaryText(const RegistryLoadSummary& summary)
{
    std::string text = "公司名录：" + std::to_string(summary.names) + "个名称";
    switch (summary.encoding) {
    case RegistryEncoding::Utf8: text += "（UTF-8）"; break;
    case RegistryEncoding::Gbk: text += "（GBK）"; break;
    case RegistryEncoding::Ascii: break;
    }
    if (summary.blankLines) text += "，空行" + std::to_string(summary.blankLines) + "行";
    if (summary.duplicateLines) text += "，重复的" + std::to_string(summary.duplicateLines) + "行未重复载入";
    if (summary.longLines) text += "，过长的" + std::to_string(summary.longLines) + "行不是公司名称，未载入";
    if (summary.linesOverLimit) {
        text += "，最多载入" + std::to_string(CompanyRegistry::kMaxNames / 10000) + "万个名称，其余" +
                std::to_string(summary.linesOverLimit) + "行未载入";
    }
    if (summary.linesWithOddBytes) text += "，" + std::to_string(summary.linesWithOddBytes) + "行中无法识别的字节已去掉";
    return text;
}

}  // namespace corvane
