#include "registration/CompanyRegistry.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>

#include "registration/GbkCharacters.h"

namespace corvane {
namespace {

using registration::RegistryEncoding;
using PairSlot = CompanyRegistry::PairSlot;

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

std::size_t tableSizeFor(std::size_t entries)
{
    std::size_t size = 1024;
    while (size < entries * 2) size *= 2;
    return size;
}

std::uint32_t slotHash(std::uint32_t key, std::size_t mask)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// Finds or adds the slot of `key`; the table grows to stay at most half full.
PairSlot& pairSlotOf(std::vector<PairSlot>& table, std::size_t& used, std::uint32_t key)
{
    if ((used + 1) * 2 > table.size()) {
        std::vector<PairSlot> bigger(table.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const PairSlot& slot : table) {
            if (slot.key == 0) continue;
            std::size_t target = slotHash(slot.key, mask);
            while (bigger[target].key != 0) target = (target + 1) & mask;
            bigger[target] = slot;
        }
        table.swap(bigger);
    }
    const std::size_t mask = table.size() - 1;
    std::size_t slot = slotHash(key, mask);
    while (table[slot].key != 0 && table[slot].key != key) slot = (slot + 1) & mask;
    if (table[slot].key == 0) {
        table[slot].key = key;
        ++used;
    }
    return table[slot];
}

std::string megabytes(std::uintmax_t bytes) { return std::to_string((bytes + (1u << 19)) >> 20) + " MB"; }

}  // namespace

CompanyRegistry::CompanyRegistry(std::string fileBytes)
{
    registration::RegistryText text = registration::decodeRegistryText(std::move(fileBytes));
    m_summary.encoding = text.encoding;
    m_summary.linesWithOddBytes = text.linesWithOddBytes;
    addNames(std::move(text.gbk));
    buildIndex();
}

void CompanyRegistry::addNames(std::string gbk)
{
    // First the lines: each name's place in the text and its hash, spaces around it left out.
    struct Line {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint64_t hash;
    };
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(std::count(gbk.begin(), gbk.end(), '\n')) + 1);
    std::size_t i = 0;
    while (i < gbk.size()) {
        // The text is valid GBK, so no trail byte is ever a line break.
        std::size_t first = std::string::npos, last = i, end = i;
        while (end < gbk.size() && gbk[end] != '\n' && gbk[end] != '\r') {
            const std::size_t length = characterLength(gbk, end);
            const std::string_view character(gbk.data() + end, length);
            if (character != " " && character != "\t" && character != "　") {
                if (first == std::string::npos) first = end;
                last = end + length;
            }
            end += length;
        }
        // A line ends at LF, CR or CR LF; the break after the last line starts no new one.
        i = end + (end + 1 < gbk.size() && gbk[end] == '\r' && gbk[end + 1] == '\n' ? 2 : 1);
        if (first == std::string::npos) {
            ++m_summary.blankLines;
        } else if (last - first > kMaxNameBytes) {
            ++m_summary.longLines;
        } else {
            const std::string_view name(gbk.data() + first, last - first);
            lines.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(name.size()),
                             std::hash<std::string_view>{}(name)});
        }
    }

    // Then the names, each once, moved to the front of the same text. The table
    // holds the upper half of a name's hash and its number + 1 (0 = empty slot):
    // the hash half spares most comparisons, and the slots of the lines ahead are
    // fetched early, since nearly every probe of a table this large misses the cache.
    std::vector<std::uint64_t> seen(tableSizeFor(lines.size()), 0);
    const std::size_t mask = seen.size() - 1;
    constexpr std::size_t kAhead = 16;
    m_text = std::move(gbk);
    m_starts.reserve(lines.size() + 1);
    m_starts.push_back(0);
    std::size_t written = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k + kAhead < lines.size()) __builtin_prefetch(&seen[lines[k + kAhead].hash & mask]);
        const std::uint64_t tag = lines[k].hash & 0xFFFFFFFF00000000ull;
        // Still in place: names are written only in front of the lines not yet read.
        const std::string_view line(m_text.data() + lines[k].offset, lines[k].length);
        std::size_t slot = lines[k].hash & mask;
        while (seen[slot] != 0 &&
               ((seen[slot] & 0xFFFFFFFF00000000ull) != tag || name((seen[slot] & 0xFFFFFFFFu) - 1) != line)) {
            slot = (slot + 1) & mask;
        }
        if (seen[slot] != 0) {
            ++m_summary.duplicateLines;
            continue;
        }
        seen[slot] = tag | m_starts.size();  // the new name's number + 1
        std::memmove(m_text.data() + written, line.data(), line.size());
        written += line.size();
        m_starts.push_back(static_cast<std::uint32_t>(written));
    }
    m_text.resize(written);
    m_summary.names = size();
}

void CompanyRegistry::buildIndex()
{
    const auto names = static_cast<std::uint32_t>(size());
    std::vector<PairSlot> table(tableSizeFor(std::min<std::size_t>(m_text.size() / 8 + 1, 1u << 18)));
    std::size_t used = 0;
    m_firstNamesOfCharacter.assign(65536, {});

    // The pairs of one name. The slots of the next name's pairs are fetched while
    // this name's are used: nearly every slot of a table this large misses the cache.
    std::vector<std::uint32_t> pairs, nextPairs;
    const auto pairsOf = [&](std::uint32_t id, std::vector<std::uint32_t>& out) {
        out.clear();
        if (id >= names) return;
        std::uint32_t previous = 0;
        forEachCode(name(id), [&](std::uint16_t code) {
            if (previous != 0) {
                out.push_back(previous << 16 | code);
                __builtin_prefetch(&table[slotHash(out.back(), table.size() - 1)]);
            }
            previous = code;
        });
    };

    // First pass: count the names of each pair (a name counts once per pair).
    std::size_t postings = 0;
    pairsOf(0, nextPairs);
    for (std::uint32_t id = 0; id < names; ++id) {
        pairs.swap(nextPairs);
        pairsOf(id + 1, nextPairs);
        forEachCode(name(id), [&](std::uint16_t code) {
            std::vector<std::uint32_t>& first = m_firstNamesOfCharacter[code];
            if (first.size() <= kMaxMatches && (first.empty() || first.back() != id)) first.push_back(id);
        });
        for (std::uint32_t key : pairs) {
            PairSlot& slot = pairSlotOf(table, used, key);
            if (slot.cursor != id + 1) {
                slot.cursor = id + 1;
                ++slot.count;
                ++postings;
            }
        }
    }

    // Each pair's list starts where the one before ends.
    std::uint32_t begin = 0;
    for (PairSlot& slot : table) {
        slot.begin = slot.cursor = begin;
        begin += slot.count;
        slot.count = 0;  // while writing: the name last written + 1
    }
    m_postings.assign(postings, 0);

    // Second pass: write the name numbers.
    const std::size_t mask = table.size() - 1;
    pairsOf(0, nextPairs);
    for (std::uint32_t id = 0; id < names; ++id) {
        pairs.swap(nextPairs);
        pairsOf(id + 1, nextPairs);
        for (std::uint32_t key : pairs) {
            std::size_t index = slotHash(key, mask);
            while (table[index].key != key) index = (index + 1) & mask;
            PairSlot& slot = table[index];
            if (slot.count != id + 1) {
                slot.count = id + 1;
                m_postings[slot.cursor++] = id;
            }
        }
    }
    for (PairSlot& slot : table) slot.count = slot.cursor - slot.begin;
    m_pairs = std::move(table);
    for (auto& first : m_firstNamesOfCharacter) first.shrink_to_fit();
}

const CompanyRegistry::PairSlot* CompanyRegistry::findPair(std::uint32_t pair) const
{
    if (m_pairs.empty()) return nullptr;
    const std::size_t mask = m_pairs.size() - 1;
    std::size_t slot = slotHash(pair, mask);
    while (m_pairs[slot].key != 0) {
        if (m_pairs[slot].key == pair) return &m_pairs[slot];
        slot = (slot + 1) & mask;
    }
    return nullptr;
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
        const std::vector<std::uint32_t>& first = m_firstNamesOfCharacter[codes[0]];
        for (std::size_t k = 0; k < first.size() && k < limit; ++k) matches.names.push_back(name(first[k]));
        matches.more = first.size() > limit;
        return matches;
    }

    // The two pairs with the fewest names: walk the rarest, keep what the second
    // also lists, and confirm the whole key in the name.
    std::vector<const PairSlot*> pairs;
    for (std::size_t k = 0; k + 1 < codes.size(); ++k) {
        const PairSlot* pair = findPair(static_cast<std::uint32_t>(codes[k]) << 16 | codes[k + 1]);
        if (!pair) return matches;
        pairs.push_back(pair);
    }
    std::sort(pairs.begin(), pairs.end(), [](const PairSlot* a, const PairSlot* b) {
        return a->count != b->count ? a->count < b->count : a < b;
    });
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

    const std::uint32_t* rarest = m_postings.data() + pairs[0]->begin;
    const std::uint32_t* rarestEnd = rarest + pairs[0]->count;
    const std::uint32_t* other = nullptr;
    const std::uint32_t* otherEnd = nullptr;
    if (pairs.size() > 1) {
        other = m_postings.data() + pairs[1]->begin;
        otherEnd = other + pairs[1]->count;
    }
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

std::size_t CompanyRegistry::memoryBytes() const
{
    std::size_t bytes = m_text.capacity() + sizeof(std::uint32_t) * (m_starts.capacity() + m_postings.capacity()) +
                        sizeof(PairSlot) * m_pairs.capacity();
    bytes += m_firstNamesOfCharacter.capacity() * sizeof(std::vector<std::uint32_t>);
    for (const auto& first : m_firstNamesOfCharacter) bytes += first.capacity() * sizeof(std::uint32_t);
    return bytes;
}

namespace {

// Reads the whole stream into `bytes`; false when it holds more than `limit` bytes.
// A pipe or a growing file has no size to trust, so the limit is kept while reading.
bool readAtMost(std::istream& in, std::size_t limit, std::size_t expected, std::string& bytes)
{
    std::size_t filled = 0;
    bytes.resize(std::min(expected + 1, limit + 1));
    while (in.read(bytes.data() + filled, static_cast<std::streamsize>(bytes.size() - filled)) || in.gcount() > 0) {
        filled += static_cast<std::size_t>(in.gcount());
        if (filled > limit) return false;
        if (filled == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    bytes.resize(filled);
    return true;
}

}  // namespace

RegistryLoadResult loadCompanyRegistry(const std::filesystem::path& file)
{
    RegistryLoadResult result;
    const std::string limit = megabytes(CompanyRegistry::kMaxFileBytes);
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        result.error = "公司名录不是文件，是一个文件夹";
        return result;
    }
    std::uintmax_t size = 0;
    if (std::filesystem::is_regular_file(file, error)) {
        size = std::filesystem::file_size(file, error);
        if (error) size = 0;
        if (size > CompanyRegistry::kMaxFileBytes) {
            result.error = "公司名录文件太大（" + megabytes(size) + "），最多能载入" + limit + "的名录文件，未载入";
            return result;
        }
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "打不开公司名录文件";
        return result;
    }
    try {
        std::string bytes;
        if (!readAtMost(in, CompanyRegistry::kMaxFileBytes, static_cast<std::size_t>(std::max<std::uintmax_t>(size, 1 << 16)), bytes)) {
            result.error = "公司名录文件太大，最多能载入" + limit + "的名录文件，未载入";
            return result;
        }
        if (in.bad()) {
            result.error = "读公司名录文件时出错，未载入";
            return result;
        }
        auto registry = std::make_unique<CompanyRegistry>(std::move(bytes));
        if (registry->size() == 0) {
            result.error = "公司名录文件中没有公司名称，未载入";
            return result;
        }
        result.registry = std::move(registry);
    } catch (const std::bad_alloc&) {
        result.error = "内存不足，无法载入公司名录";
    }
    return result;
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
    if (summary.linesWithOddBytes) text += "，" + std::to_string(summary.linesWithOddBytes) + "行中无法识别的字节已去掉";
    return text;
}

}  // namespace corvane
