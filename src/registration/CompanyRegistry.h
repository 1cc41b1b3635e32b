#pragma once
// The registry of registered company names behind the duplicate-name query: a
// file of one name a line (UTF-8 or GBK), searched for the names that contain a
// key. Loading builds an inverted index of character pairs (and the first names
// of each single character), so a query reads a few short lists instead of
// every name. Read-only once built; queries may run on several threads at once.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "registration/RegistryFileText.h"

namespace corvane {

struct RegistryLoadSummary {
    std::size_t names = 0;
    std::size_t blankLines = 0;
    std::size_t duplicateLines = 0;
    std::size_t longLines = 0;          // lines longer than a company name can be, left out
    std::size_t linesWithOddBytes = 0;  // junk bytes and control characters dropped, the rest kept
    registration::RegistryEncoding encoding = registration::RegistryEncoding::Ascii;
};

class CompanyRegistry {
public:
    // Largest file loaded (a GBK file this size, 1.8 million names, peaks near 200 MB
    // while loading). Larger files are refused with a message.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr std::size_t kMaxMatches = 200;
    // A line longer than this (bytes, GBK) is no company name.
    static constexpr std::size_t kMaxNameBytes = 300;

    // Builds the registry from a file's bytes.
    explicit CompanyRegistry(std::string fileBytes);

    std::size_t size() const { return m_starts.size() - 1; }
    std::string_view name(std::size_t index) const
    {
        return std::string_view(m_text).substr(m_starts[index], m_starts[index + 1] - m_starts[index]);
    }
    const RegistryLoadSummary& summary() const { return m_summary; }

    struct Matches {
        std::vector<std::string_view> names;  // in the order of the file
        bool more = false;                    // more names than `limit` contain the key
    };
    // The names that contain `keyGbk` on character boundaries, at most `limit`
    // (at most kMaxMatches). Bytes of the key that start no GBK character are ignored.
    Matches query(std::string_view keyGbk, std::size_t limit = kMaxMatches) const;

    // Bytes held by the registry (names and index).
    std::size_t memoryBytes() const;

    // One slot of the pair table: key = first code << 16 | second code (0 = empty slot).
    struct PairSlot {
        std::uint32_t key = 0;
        std::uint32_t count = 0;
        std::uint32_t cursor = 0;  // while building: the name last counted + 1, then the write position
        std::uint32_t begin = 0;
    };

private:
    void addNames(std::string gbk);
    void buildIndex();
    const PairSlot* findPair(std::uint32_t pair) const;  // null when no name holds the pair

    RegistryLoadSummary m_summary;
    std::string m_text;                   // every name, one after the other
    std::vector<std::uint32_t> m_starts;  // name i is m_text[m_starts[i], m_starts[i + 1])
    // Open-addressing table of character pairs; a slot's names are
    // m_postings[begin, begin + count), ascending.
    std::vector<PairSlot> m_pairs;
    std::vector<std::uint32_t> m_postings;
    // The first kMaxMatches + 1 names holding each single character, by character code.
    std::vector<std::vector<std::uint32_t>> m_firstNamesOfCharacter;
};

struct RegistryLoadResult {
    std::unique_ptr<CompanyRegistry> registry;  // null when the file was refused
    std::string error;                          // GBK, why it was refused
};

// Reads and indexes a registry file. A file larger than kMaxFileBytes, an
// unreadable file and a file without any name are refused with a message.
RegistryLoadResult loadCompanyRegistry(const std::filesystem::path& file);

// One line about a loaded registry: how many names, the encoding, what was left out (GBK).
std::string registrySummaryText(const RegistryLoadSummary& summary);

}  // namespace corvane
