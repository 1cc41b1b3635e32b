#pragma once
// The registry of registered company names behind the duplicate-name query: a
// file of one name a line (UTF-8 or GBK), searched for the names that contain a
// key. Loading builds an inverted index of character pairs (and the first names
// of each single character), so a query reads a few short lists instead of
// every name. Read-only once built; queries may run on several threads at once.
//
// Memory stays bounded whatever the file holds: the names lie one after the
// other in one buffer, a line longer than a name can be is left out, at most
// kMaxNames names are kept, and the pairs share a fixed number of lists (two
// pairs may share one; a query confirms every candidate in the name itself).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/RegistryBackend.h"
#include "content/RegistryFileText.h"

namespace corvane {

struct RegistryLoadSummary {
    std::size_t names = 0;
    std::size_t blankLines = 0;
    std::size_t duplicateLines = 0;
    std::size_t longLines = 0;          // lines longer than a company name can be, left out
    std::size_t linesOverLimit = 0;     // names after the first kMaxNames, left out
    std::size_t linesWithOddBytes = 0;  // junk bytes and control characters dropped, the rest kept
    registration::RegistryEncoding encoding = registration::RegistryEncoding::Ascii;
};

class CompanyRegistry : public RegistryBackend {
public:
    // Largest file loaded. Loading the worst file this admits (lines of random
    // ASCII just short of kMaxNameBytes) adds about 360 MB at its peak; a million
    // real names (38 MB as UTF-8) add about 130 MB and hold 92 MB once loaded
    // (bench/RegistryBench.cpp).
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr std::size_t kMaxMatches = 200;
    // A line longer than this (bytes, GBK) is no company name.
    static constexpr std::size_t kMaxNameBytes = 300;
    // Names kept at most: four times the registry the query window speaks of.
    static constexpr std::size_t kMaxNames = 4'000'000;

    // Builds the registry from a file's bytes, or from the file's text already decoded.
    explicit CompanyRegistry(std::string fileBytes);
    explicit CompanyRegistry(registration::RegistryText text);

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

    RegistryLookup lookup(std::string_view keyGbk, std::size_t limit) const override;
    std::optional<std::size_t> nameCount() const override { return size(); }
    std::string whereText() const override { return {}; }
    std::string summaryText() const override;

private:
    void addNames(std::string gbk);
    void buildIndex();
    // The names (ascending) of the list that holds a character pair.
    std::pair<const std::uint32_t*, const std::uint32_t*> pairList(std::uint32_t pair) const;

    RegistryLoadSummary m_summary;
    std::string m_text;                   // every name, one after the other
    std::vector<std::uint32_t> m_starts;  // name i is m_text[m_starts[i], m_starts[i + 1])
    // The pair lists: pairs are hashed to m_listStarts.size() - 1 lists; list b
    // is m_postings[m_listStarts[b], m_listStarts[b + 1]), ascending name numbers.
    std::vector<std::uint32_t> m_listStarts;
    std::vector<std::uint32_t> m_postings;
    // The first kMaxMatches + 1 names holding each single character: those of
    // character code c are m_firstNames[m_firstNameStarts[c], m_firstNameStarts[c + 1]).
    std::vector<std::uint32_t> m_firstNameStarts;
    std::vector<std::uint32_t> m_firstNames;
};

// One line about a loaded registry: how many names, the encoding, what was left out (GBK).
std::string registrySummaryText(const RegistryLoadSummary& summary);

}  // namespace corvane
