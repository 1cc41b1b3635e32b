#pragma once
// The word lists the registration check looks for, compiled in from
// data/registration/ and read once (thread-safe, never freed). Words are GBK.

#include <string>
#include <string_view>
#include <unordered_map>
#include <bitset>
#include <vector>

namespace corvane::registration {

struct WordEntry {
    std::string word;
    std::string group;  // the list's section, or for a division the full names it stands for ("、" between)
};

// A set of words matched on character boundaries.
class WordList {
public:
    void add(std::string word, std::string group);
    const WordEntry* find(std::string_view word) const;
    // The longest word that starts at byte `start` of `text` (a character boundary), or null.
    const WordEntry* longestAt(std::string_view text, std::size_t start) const;
    struct Match {
        const WordEntry* entry;
        std::size_t position;  // byte offset in the text
    };
    // The longest words found walking the text from its start; after a match the
    // walk goes on behind it, so nested words are not reported again.
    std::vector<Match> findAll(std::string_view text) const;
    // The word the text ends with (the longest), or null.
    const WordEntry* endingOf(std::string_view text) const;
    std::size_t size() const { return m_entries.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, WordEntry, Hash, std::equal_to<>> m_entries;
    std::size_t m_longest = 0;  // bytes
    std::bitset<65536> m_firstCharacters;  // codes that start a word: most positions need no lookup
};

struct RegistrationWords {
    WordList divisions;             // full names and short forms, county level and above
    WordList industryWords;
    WordList organisationalForms;
    WordList specialApprovalWords;  // 中国, 中华, ...
    WordList reservedWords;         // group: the kind of name
    WordList bannedWords;           // the 2017 list's banned words
    WordList restrictedWords;       // the 2017 list's restricted words
    WordList restrictedAsBody;      // occupations, titles, ranks
    std::vector<std::string> prefixDivisions;  // city-level names, for test data and benchmarks
};

const RegistrationWords& registrationWords();

}  // namespace corvane::registration
