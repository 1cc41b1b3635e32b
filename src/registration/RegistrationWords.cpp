#include "registration/RegistrationWords.h"

#include <algorithm>

#include "platform/GbkConversion.h"
#include "text/EmbeddedText.h"
#include "text/TextOperations.h"

CORVANE_DECLARE_EMBEDDED(corvaneRegistration_regions)
CORVANE_DECLARE_EMBEDDED(corvaneRegistration_industry_words)
CORVANE_DECLARE_EMBEDDED(corvaneRegistration_organisational_forms)
CORVANE_DECLARE_EMBEDDED(corvaneRegistration_special_approval_words)
CORVANE_DECLARE_EMBEDDED(corvaneRegistration_reserved_words)
CORVANE_DECLARE_EMBEDDED(corvaneRegistration_banned_words)

namespace corvane::registration {
namespace {

unsigned firstCode(std::string_view text, std::size_t start)
{
    const auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0x80 || start + 1 >= text.size()) return lead;
    return lead << 8 | static_cast<unsigned char>(text[start + 1]);
}

}  // namespace

void WordList::add(std::string word, std::string group)
{
    if (word.empty()) return;
    m_longest = std::max(m_longest, word.size());
    m_firstCharacters.set(firstCode(word, 0));
    auto [entry, inserted] = m_entries.try_emplace(word, WordEntry{word, group});
    // A short form shared by several divisions lists them all.
    if (inserted || group.empty()) return;
    std::string& groups = entry->second.group;
    if (!containsText("、" + groups + "、", "、" + group + "、")) groups.append("、").append(group);
}

const WordEntry* WordList::find(std::string_view word) const
{
    auto found = m_entries.find(word);
    return found == m_entries.end() ? nullptr : &found->second;
}

const WordEntry* WordList::longestAt(std::string_view text, std::size_t start) const
{
    if (start >= text.size() || !m_firstCharacters.test(firstCode(text, start))) return nullptr;
    // The character ends after `start`, up to the longest word.
    std::size_t ends[64];
    std::size_t count = 0;
    std::size_t end = start;
    while (end < text.size() && end - start < m_longest && count < 64) {
        end += characterLengthAt(text, end);
        ends[count++] = end;
    }
    for (std::size_t k = count; k-- > 0;) {
        if (ends[k] - start > m_longest) continue;
        if (const WordEntry* entry = find(text.substr(start, ends[k] - start))) return entry;
    }
    return nullptr;
}

std::vector<WordList::Match> WordList::findAll(std::string_view text) const
{
    std::vector<Match> found;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const WordEntry* entry = longestAt(text, i)) {
            found.push_back({entry, i});
            i += entry->word.size();
        } else {
            i += characterLengthAt(text, i);
        }
    }
    return found;
}

const WordEntry* WordList::endingOf(std::string_view text) const
{
    for (std::size_t i = 0; i < text.size(); i += characterLengthAt(text, i)) {
        if (text.size() - i > m_longest) continue;
        if (const WordEntry* entry = find(text.substr(i))) return entry;
    }
    return nullptr;
}

namespace {

// Calls visit(section, line) for each line that is neither blank nor a comment;
// "[name]" lines set the section.
template <typename Visit>
void forEachDataLine(std::string_view gbk, Visit&& visit)
{
    std::string section;
    std::size_t start = 0;
    while (start < gbk.size()) {
        std::size_t end = gbk.find('\n', start);
        if (end == std::string_view::npos) end = gbk.size();
        std::string_view line = gbk.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        // A section name ends with "]" as a character of its own, never a trail byte.
        if (line.front() == '[' && line.size() >= 2 && line.back() == ']' &&
            findLastText(line, "]") == static_cast<long>(line.size())) {
            section = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        visit(section, line);
    }
}

void readWords(std::string_view utf8, WordList& list)
{
    forEachDataLine(utf8ToGbk(utf8), [&](const std::string& section, std::string_view line) {
        list.add(std::string(line), section);
    });
}

std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

RegistrationWords buildWords()
{
    RegistrationWords words;
    // level<TAB>name<TAB>short form ("-" when none)
    forEachDataLine(utf8ToGbk(CORVANE_EMBEDDED_TEXT(corvaneRegistration_regions)),
                    [&](const std::string&, std::string_view line) {
                        std::vector<std::string_view> fields = splitTabs(line);
                        if (fields.size() != 3) return;
                        std::string name(fields[1]);
                        words.divisions.add(name, name);
                        if (fields[2] != "-") words.divisions.add(std::string(fields[2]), name);
                        if (fields[0] == "地级" && fields[2] != "-") words.prefixDivisions.emplace_back(fields[2]);
                    });
    readWords(CORVANE_EMBEDDED_TEXT(corvaneRegistration_industry_words), words.industryWords);
    readWords(CORVANE_EMBEDDED_TEXT(corvaneRegistration_organisational_forms), words.organisationalForms);
    readWords(CORVANE_EMBEDDED_TEXT(corvaneRegistration_special_approval_words), words.specialApprovalWords);
    readWords(CORVANE_EMBEDDED_TEXT(corvaneRegistration_reserved_words), words.reservedWords);

    forEachDataLine(utf8ToGbk(CORVANE_EMBEDDED_TEXT(corvaneRegistration_banned_words)),
                    [&](const std::string& section, std::string_view line) {
                        WordList& list = section == "禁用"   ? words.bannedWords
                                         : section == "限用" ? words.restrictedWords
                                                             : words.restrictedAsBody;
                        list.add(std::string(line), section);
                    });
    return words;
}

}  // namespace

const RegistrationWords& registrationWords()
{
    // Never freed: a worker may still check a name while the program exits.
    static const RegistrationWords* const words = new RegistrationWords(buildWords());
    return *words;
}

}  // namespace corvane::registration
