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

// The table of character pairs while the index is built: counts, then write positions.
struct PairTable {
    std::vector<std::uint32_t> keys;
    std::vector<std::uint32_t> counts;
    std::vector<std::uint32_t> lastName;  // name number + 1 that was last counted, later the write position
    std::size_t used = 0;

    explicit PairTable(std::size_t size) : keys(size, 0), counts(size, 0), lastName(size, 0) {}

    std::size_t slotOf(std::uint32_t key)
    {
        if ((used + 1) * 2 > keys.size()) grow();
        const std::size_t mask = keys.size() - 1;
        std::size_t slot = slotHash(key, mask);
        while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) & mask;
        if (keys[slot] == 0) {
            keys[slot] = key;
            ++used;
        }
        return slot;
    }

    void grow()
    {
        PairTable bigger(keys.size() * 2);
        const std::size_t mask = bigger.keys.size() - 1;
        for (std::size_t slot = 0; slot < keys.size(); ++slot) {
            if (keys[slot] == 0) continue;
            std::size_t target = slotHash(keys[slot], mask);
            while (bigger.keys[target] != 0) target = (target + 1) & mask;
            bigger.keys[target] = keys[slot];
            bigger.counts[target] = counts[slot];
            bigger.lastName[target] = lastName[slot];
        }
        bigger.used = used;
        *this = std::move(bigger);
    }
};

std::string megabytes(std::uintmax_t bytes) { return std::to_string((bytes + (1u << 19)) >> 20) + " MB"; }

}  // namespace

CompanyRegistry::CompanyRegistry(std::string fileBytes)
{
    registration::RegistryText text = registration::decodeRegistryText(std::move(fileBytes));
    m_summary.encoding = text.encoding;
    m_summary.linesWithOddBytes = text.linesWithOddBytes;
    addNames(text.gbk);
    text.gbk = std::string();
    buildIndex();
}

void CompanyRegistry::addNames(const std::string& gbk)
{
    const std::size_t lineBreaks = static_cast<std::size_t>(std::count(gbk.begin(), gbk.end(), '\n') +
                                                            std::count(gbk.begin(), gbk.end(), '\r'));
    m_text.reserve(gbk.size());
    m_starts.reserve(lineBreaks + 2);
    m_starts.push_back(0);
    // Names taken so far, by hash: name number + 1 (0 = empty slot).
    std::vector<std::uint32_t> seen(tableSizeFor(lineBreaks + 1), 0);
    const std::size_t mask = seen.size() - 1;

    std::size_t i = 0;
    while (i < gbk.size()) {
        // The text is valid GBK, so no trail byte is ever a line break.
        std::size_t end = i;
        while (end < gbk.size() && gbk[end] != '\n' && gbk[end] != '\r') end += characterLength(gbk, end);
        const std::string_view line(gbk.data() + i, end - i);
        // A line ends at LF, CR or CR LF; the break after the last line starts no new one.
        i = end + (end + 1 < gbk.size() && gbk[end] == '\r' && gbk[end + 1] == '\n' ? 2 : 1);

        const std::size_t start = m_text.size();
        std::size_t contentEnd = start;  // after the last character that is not a space
        for (std::size_t k = 0; k < line.size();) {
            const std::string_view character = line.substr(k, characterLength(line, k));
            k += character.size();
            const bool space = character == " " || character == "\t" || character == "\xA1\xA1";
            if (space && m_text.size() == start) continue;
            m_text.append(character);
            if (!space) contentEnd = m_text.size();
        }
        m_text.resize(contentEnd);
        const std::string_view name = std::string_view(m_text).substr(start);
        if (name.empty()) {
            ++m_summary.blankLines;
            continue;
        }
        if (name.size() > kMaxNameBytes) {
            ++m_summary.longLines;
            m_text.resize(start);
            continue;
        }
        std::size_t slot = std::hash<std::string_view>{}(name) & mask;
        while (seen[slot] != 0 && this->name(seen[slot] - 1) != name) slot = (slot + 1) & mask;
        if (seen[slot] != 0) {
            ++m_summary.duplicateLines;
            m_text.resize(start);
            continue;
        }
        seen[slot] = static_cast<std::uint32_t>(m_starts.size());  // the new name's number + 1
        m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
    }
    m_summary.names = size();
    m_text.shrink_to_fit();
    m_starts.shrink_to_fit();
}

void CompanyRegistry::buildIndex()
{
    const auto names = static_cast<std::uint32_t>(size());
    PairTable table(tableSizeFor(std::min<std::size_t>(m_text.size() / 4 + 1, 1u << 20)));
    m_firstNamesOfCharacter.assign(65536, {});

    // First pass: count the names of each pair (a name counts once per pair).
    std::size_t postings = 0;
    for (std::uint32_t id = 0; id < names; ++id) {
        std::uint32_t previous = 0;
        forEachCode(name(id), [&](std::uint16_t code) {
            std::vector<std::uint32_t>& first = m_firstNamesOfCharacter[code];
            if (first.size() <= kMaxMatches && (first.empty() || first.back() != id)) first.push_back(id);
            if (previous != 0) {
                const std::size_t slot = table.slotOf(previous << 16 | code);
                if (table.lastName[slot] != id + 1) {
                    table.lastName[slot] = id + 1;
                    ++table.counts[slot];
                    ++postings;
                }
            }
            previous = code;
        });
    }

    // Each pair's list starts where the one before ends.
    std::uint32_t begin = 0;
    for (std::size_t slot = 0; slot < table.keys.size(); ++slot) {
        table.lastName[slot] = begin;  // from here on: the write position
        begin += table.counts[slot];
    }
    m_postings.assign(postings, 0);
    m_pairBegin = table.lastName;

    // Second pass: write the name numbers.
    const std::size_t mask = table.keys.size() - 1;
    for (std::uint32_t id = 0; id < names; ++id) {
        std::uint32_t previous = 0;
        forEachCode(name(id), [&](std::uint16_t code) {
            if (previous != 0) {
                const std::uint32_t key = previous << 16 | code;
                std::size_t slot = slotHash(key, mask);
                while (table.keys[slot] != key) slot = (slot + 1) & mask;
                std::uint32_t& position = table.lastName[slot];
                if (position == m_pairBegin[slot] || m_postings[position - 1] != id) m_postings[position++] = id;
            }
            previous = code;
        });
    }
    m_pairKeys = std::move(table.keys);
    m_pairCount = std::move(table.counts);
    for (auto& first : m_firstNamesOfCharacter) first.shrink_to_fit();
}

std::size_t CompanyRegistry::findSlot(std::uint32_t pair) const
{
    if (m_pairKeys.empty()) return 0;
    const std::size_t mask = m_pairKeys.size() - 1;
    std::size_t slot = slotHash(pair, mask);
    while (m_pairKeys[slot] != 0) {
        if (m_pairKeys[slot] == pair) return slot;
        slot = (slot + 1) & mask;
    }
    return m_pairKeys.size();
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
    std::vector<std::size_t> slots;
    for (std::size_t k = 0; k + 1 < codes.size(); ++k) {
        const std::size_t slot = findSlot(static_cast<std::uint32_t>(codes[k]) << 16 | codes[k + 1]);
        if (slot == m_pairKeys.size()) return matches;
        slots.push_back(slot);
    }
    std::sort(slots.begin(), slots.end(), [&](std::size_t a, std::size_t b) { return m_pairCount[a] < m_pairCount[b]; });
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());

    const std::uint32_t* rarest = m_postings.data() + m_pairBegin[slots[0]];
    const std::uint32_t* rarestEnd = rarest + m_pairCount[slots[0]];
    const std::uint32_t* other = nullptr;
    const std::uint32_t* otherEnd = nullptr;
    if (slots.size() > 1) {
        other = m_postings.data() + m_pairBegin[slots[1]];
        otherEnd = other + m_pairCount[slots[1]];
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
    std::size_t bytes = m_text.capacity() + sizeof(std::uint32_t) * (m_starts.capacity() + m_pairKeys.capacity() +
                                                                     m_pairBegin.capacity() + m_pairCount.capacity() +
                                                                     m_postings.capacity());
    bytes += m_firstNamesOfCharacter.capacity() * sizeof(std::vector<std::uint32_t>);
    for (const auto& first : m_firstNamesOfCharacter) bytes += first.capacity() * sizeof(std::uint32_t);
    return bytes;
}

RegistryLoadResult loadCompanyRegistry(const std::filesystem::path& file)
{
    RegistryLoadResult result;
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        result.error = "公司名录不是文件，是一个文件夹";
        return result;
    }
    if (std::filesystem::is_regular_file(file, error)) {
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && size > CompanyRegistry::kMaxFileBytes) {
            result.error = "公司名录文件太大（" + megabytes(size) + "），最多能载入" +
                           megabytes(CompanyRegistry::kMaxFileBytes) + "的名录文件，未载入";
            return result;
        }
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "打不开公司名录文件";
        return result;
    }
    try {
        // Read in pieces: a pipe or a growing file has no size to trust.
        std::string bytes;
        char buffer[1 << 16];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (bytes.size() > CompanyRegistry::kMaxFileBytes) {
                result.error = "公司名录文件太大，最多能载入" + megabytes(CompanyRegistry::kMaxFileBytes) +
                               "的名录文件，未载入";
                return result;
            }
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
