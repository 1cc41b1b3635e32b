#include "naming/NameRating.h"

#include <algorithm>
#include <map>

#include "evaluation/Verdicts.h"
#include "knowledge/CharacterLookups.h"
#include "naming/NamingTables.h"
#include "naming/RatingWeights.h"
#include "registration/GbkCharacters.h"
#include "registration/RegistrationCheck.h"

namespace corvane {
namespace {

namespace w = naming::weights;
using naming::CharacterReadings;
using naming::NamingTables;
using registration::CharacterKind;

// One character of the text read aloud: the prefix's last, the body's, the suffix's first.
struct Spoken {
    std::string_view bytes;
    std::uint16_t code = 0;
    const CharacterReadings* readings = nullptr;
    bool inBody = false;
};

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// "第二、三字": the ordinals of two neighbouring characters (0-based k and k + 1).
std::string neighbours(std::size_t k)
{
    static const char* const ordinals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    if (k + 1 >= std::size(ordinals)) return "第" + std::to_string(k + 1) + "、" + std::to_string(k + 2) + "字";
    return std::string("第") + ordinals[k] + "、" + ordinals[k + 1] + "字";
}

RatingFinding soft(RatingFindingKind kind, int points, std::string reason)
{
    return {kind, FindingWeight::Soft, points, std::move(reason), {}, false};
}

// The Chinese characters of a text with their readings (characters of other kinds are skipped).
std::vector<Spoken> spokenCharacters(std::string_view text, bool inBody)
{
    std::vector<Spoken> characters;
    registration::forEachGbkCharacter(text, [&](const registration::GbkCharacter& character, bool valid) {
        if (!valid || !registration::isHanzi(registration::characterKind(character.code))) return;
        characters.push_back({character.bytes, character.code, naming::namingTables().readingsOf(character.code), inBody});
    });
    return characters;
}

struct HomophoneHit {
    bool exact = false;       // the window is written as the word
    bool customary = false;   // read so by every character's customary reading, tones and all
    bool tonesMatch = false;  // read so, tones and all, by some reading of each character
    bool acrossPrefix = false;
    bool acrossSuffix = false;

    int strength() const
    {
        return (exact ? 8 : 0) + (customary ? 4 : 0) + (tonesMatch ? 2 : 0) + (acrossPrefix || acrossSuffix ? 0 : 1);
    }
};

// Every lexicon word the spoken characters can be read as, through any reading of
// each character, in windows of 2 to 4 characters that hold a body character.
void findHomophones(const std::vector<Spoken>& spoken, std::map<std::uint32_t, HomophoneHit>& hits)
{
    const NamingTables& tables = naming::namingTables();
    std::uint16_t syllables[4];
    std::uint8_t tones[4];
    std::uint8_t customaryTones[4];  // the customary tone where the customary reading was taken, else 0
    for (std::size_t start = 0; start + 1 < spoken.size(); ++start) {
        const std::size_t longest = std::min<std::size_t>(4, spoken.size() - start);
        // Depth-first over the readings, cut as soon as no word starts so.
        auto walk = [&](auto&& self, std::size_t depth) -> void {
            const Spoken& character = spoken[start + depth];
            if (!character.readings) return;
            for (const naming::Reading& reading : character.readings->readings) {
                syllables[depth] = reading.syllable;
                tones[depth] = reading.tones;
                customaryTones[depth] = &reading == &character.readings->readings.front() ? character.readings->firstTone : 0;
                const std::size_t length = depth + 1;
                if (length >= 2) {
                    if (const std::vector<std::uint32_t>* words = tables.wordsReadAs(syllables, length)) {
                        bool inBody = false, acrossPrefix = false, acrossSuffix = false;
                        std::string written;
                        for (std::size_t k = start; k < start + length; ++k) {
                            inBody = inBody || spoken[k].inBody;
                            acrossPrefix = acrossPrefix || (!spoken[k].inBody && k == 0);
                            acrossSuffix = acrossSuffix || (!spoken[k].inBody && k > 0);
                            written.append(spoken[k].bytes);
                        }
                        if (inBody) {
                            for (std::uint32_t index : *words) {
                                const naming::OminousWord& word = tables.word(index);
                                HomophoneHit hit{word.word == written, true, true, acrossPrefix, acrossSuffix};
                                for (std::size_t k = 0; k < length; ++k) {
                                    if (!(tones[k] & (1u << word.tones[k]))) hit.tonesMatch = false;
                                    if (customaryTones[k] != word.tones[k]) hit.customary = false;
                                }
                                auto [held, added] = hits.emplace(index, hit);
                                if (!added && hit.strength() > held->second.strength()) held->second = hit;
                            }
                        }
                    }
                }
                if (length < longest && tables.startsSomeWord(syllables, length)) self(self, depth + 1);
            }
        };
        walk(walk, 0);
    }
}

void addHomophones(const std::vector<Spoken>& spoken, std::vector<RatingFinding>& findings)
{
    std::map<std::uint32_t, HomophoneHit> hits;
    findHomophones(spoken, hits);
    for (const auto& [index, hit] : hits) {
        const naming::OminousWord& word = naming::namingTables().word(index);
        std::string reason;
        if (hit.exact) {
            reason = "含不祥词语" + quoted(word.word);
        } else {
            if (hit.acrossPrefix) reason = "与前缀连读";
            if (hit.acrossSuffix) reason = "与后缀连读";
            reason += "谐音" + quoted(word.word);
            if (!hit.tonesMatch) reason += "（声调不同）";
            else if (!hit.customary) reason += "（按多音字的另一读音）";
        }
        reason += "，属" + word.group;
        // Heard at once only when read as people read it; another reading or
        // other tones still bring the word to mind.
        const bool hard = hit.exact || hit.customary;
        findings.push_back({RatingFindingKind::Homophone, hard ? FindingWeight::Hard : FindingWeight::Soft,
                            hard ? 0 : hit.tonesMatch ? w::kHomophoneOtherReading : w::kHomophoneOtherTones,
                            std::move(reason), word.word, hit.tonesMatch});
    }
}

void addMeaning(std::string_view body, const std::vector<Spoken>& characters, std::vector<RatingFinding>& findings)
{
    const NamingTables& tables = naming::namingTables();
    for (const Spoken& character : characters) {
        std::string_view group = tables.negativeGroupOf(character.code);
        if (!group.empty()) {
            findings.push_back(soft(RatingFindingKind::NegativeCharacter, w::kNegativeCharacter,
                                    quoted(character.bytes) + "字义不吉，属" + std::string(group)));
        }
    }
    if (characters.size() >= 2 && characters.size() * 2 == body.size() && tables.isCommonWord(body) &&
        !tables.wordWritten(body)) {
        RatingFinding finding = soft(RatingFindingKind::CommonWord, w::kCommonWord, "是常用词语" + quoted(body) + "，好读好记");
        finding.word = std::string(body);
        findings.push_back(std::move(finding));
    }
}

void addSound(const std::vector<Spoken>& characters, std::vector<RatingFinding>& findings)
{
    const NamingTables& tables = naming::namingTables();
    // Tones and neighbours by the customary reading of each character.
    bool allKnown = !characters.empty();
    for (const Spoken& character : characters) allKnown = allKnown && character.readings && character.readings->firstTone;
    if (allKnown && characters.size() >= 3) {
        const std::uint8_t tone = characters[0].readings->firstTone;
        bool same = tone != 5;
        for (const Spoken& character : characters) same = same && character.readings->firstTone == tone;
        if (same) {
            static const char* const toneNames[] = {"", "一", "二", "三", "四"};
            findings.push_back(soft(RatingFindingKind::MonotoneTones, w::kMonotoneTones,
                                    std::string("各字同为第") + toneNames[tone] + "声，读来平板"));
        }
    }
    for (std::size_t k = 0; k + 1 < characters.size(); ++k) {
        const CharacterReadings* left = characters[k].readings;
        const CharacterReadings* right = characters[k + 1].readings;
        if (!left || !right) continue;
        if (left->firstTone == 3 && right->firstTone == 3) {
            findings.push_back(soft(RatingFindingKind::ThirdToneRun, w::kThirdToneRun, neighbours(k) + "同为第三声"));
        }
        if (characters[k].bytes == characters[k + 1].bytes) continue;  // a doubled character is meant to chime
        const std::uint16_t a = left->readings.front().syllable, b = right->readings.front().syllable;
        std::string_view initial = tables.initialOf(a);
        if (!initial.empty() && initial == tables.initialOf(b)) {
            findings.push_back(soft(RatingFindingKind::TongueTwister, w::kSameInitial,
                                    neighbours(k) + "声母同为" + quoted(initial) + "，读来拗口"));
        }
        if (tables.finalOf(a) == tables.finalOf(b)) {
            findings.push_back(soft(RatingFindingKind::TongueTwister, w::kSameFinal,
                                    neighbours(k) + "韵母同为" + quoted(tables.finalOf(a)) + "，读来拗口"));
        }
    }
    for (const Spoken& character : characters) {
        if (!character.readings || character.readings->readings.size() < 2) continue;
        std::string readings;
        for (const naming::Reading& reading : character.readings->readings) {
            readings += (readings.empty() ? "" : "、") + std::string(tables.syllableText(reading.syllable));
        }
        findings.push_back(soft(RatingFindingKind::UnclearReading, w::kUnclearReading,
                                quoted(character.bytes) + "有多个读音（" + readings + "），读法不明"));
    }
}

void addReadingAndWriting(const std::vector<Spoken>& characters, std::vector<RatingFinding>& findings)
{
    const NamingTables& tables = naming::namingTables();
    int strokes = 0;
    for (const Spoken& character : characters) {
        if (registration::characterKind(character.code) == CharacterKind::OtherHanzi) {
            // A traditional form is the registration check's finding.
            if (registration::simplifiedFormOf(character.code).empty()) {
                findings.push_back(soft(RatingFindingKind::UncommonCharacter, w::kRareCharacter,
                                        quoted(character.bytes) + "为生僻字"));
            }
            continue;
        }
        if (character.code >= 0xD8A1) {
            findings.push_back(soft(RatingFindingKind::UncommonCharacter, w::kLevelTwoCharacter,
                                    quoted(character.bytes) + "为次常用字（GB 2312二级字）"));
        }
        std::string_view guess = tables.guessedReadingOf(character.code);
        if (!guess.empty()) {
            findings.push_back(soft(RatingFindingKind::HardToType, w::kMisreadCharacter,
                                    quoted(character.bytes) + "常被误读为" + quoted(guess) + "，按此读音打不出"));
        }
        strokes += std::max(0, simplifiedStrokes(character.bytes));
    }
    const int count = static_cast<int>(characters.size());
    if (count > 0 && strokes > 12 * count) {
        findings.push_back(soft(RatingFindingKind::ManyStrokes, strokes > 16 * count ? w::kVeryManyStrokes : w::kManyStrokes,
                                "笔画较多（简体共" + std::to_string(strokes) + "画），书写费时"));
    }
}

void addRegistration(std::string_view body, std::vector<RatingFinding>& findings)
{
    for (const RegistrationFinding& found : checkNameBody(body)) {
        FindingWeight weight = FindingWeight::Hard;
        switch (found.kind) {
        case FindingKind::UncommonCharacters: continue;  // rated above, character by character
        case FindingKind::TraditionalCharacters:
        case FindingKind::DivisionNameInBody:
        case FindingKind::SpecialApprovalStart:
        case FindingKind::RestrictedWord:
            weight = FindingWeight::Soft;
            break;
        default: break;  // empty or short body, non-Chinese characters, a name the rules refuse
        }
        findings.push_back({RatingFindingKind::RegistrationRule, weight, weight == FindingWeight::Soft ? w::kRegistrationSoft : 0,
                            found.found, {}, false});
    }
}

int verdictPoints(int score)
{
    if (score >= 100) return 0;
    return score == 99 ? w::kVerdictHalf : w::kVerdictBad;
}

}  // namespace

bool NameRating::hasHardFinding() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const RatingFinding& finding) { return finding.weight == FindingWeight::Hard; });
}

NameRating rateName(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    NameRating rating;
    rating.numerologyScore = strokeScore(kangxiStrokeSum(prefix) + kangxiStrokeSum(body) + kangxiStrokeSum(suffix));

    const std::vector<Spoken> characters = spokenCharacters(body, true);
    std::vector<Spoken> spoken;
    std::vector<Spoken> before = spokenCharacters(prefix, false), after = spokenCharacters(suffix, false);
    if (!before.empty()) spoken.push_back(before.back());
    spoken.insert(spoken.end(), characters.begin(), characters.end());
    if (!after.empty()) spoken.push_back(after.front());

    addHomophones(spoken, rating.findings);
    addMeaning(body, characters, rating.findings);
    addSound(characters, rating.findings);
    addReadingAndWriting(characters, rating.findings);
    addRegistration(body, rating.findings);
    std::stable_sort(rating.findings.begin(), rating.findings.end(),
                     [](const RatingFinding& a, const RatingFinding& b) { return a.kind < b.kind; });

    int points = w::kStart + verdictPoints(rating.numerologyScore);
    for (const RatingFinding& finding : rating.findings) points += finding.points;
    points = std::clamp(points, w::kFloor, w::kStart);
    rating.recommendation = rating.hasHardFinding() ? std::min(w::kHardCeiling, points / 10) : points;
    return rating;
}

}  // namespace corvane
