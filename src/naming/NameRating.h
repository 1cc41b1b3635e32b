#pragma once
// The sound-and-meaning check of a name body and the recommendation that sums it
// up: how the body sounds when the whole company name is read aloud (homophones
// of ominous, vulgar or insulting words, awkward tones, tongue twisters, unclear
// readings), what its characters mean, how easily it is read, typed and written,
// and what the registration rules object to. Texts are GBK; every call is pure
// and thread-safe (the tables are built once and never change).

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class RatingFindingKind {
    Homophone,           // sounds like a word of the ominous lexicon (also across prefix and suffix)
    NegativeCharacter,   // a character of negative meaning
    CommonWord,          // the body is a word of the common vocabulary (a plus)
    MonotoneTones,       // three or four characters on one tone
    ThirdToneRun,        // two third tones in a row
    TongueTwister,       // neighbours with the same initial or the same final
    UnclearReading,      // a character with several readings: how the name is read is unclear
    UncommonCharacter,   // outside GB 2312 level 1 (level 2, or outside GB 2312: rare)
    HardToType,          // a character a person would not type by the reading they know
    ManyStrokes,         // many simplified strokes in all
    RegistrationRule,    // a finding of the registration check of the body
};

// A hard finding puts the body below every body without one; a soft finding lowers it.
enum class FindingWeight { Hard, Soft };

struct RatingFinding {
    RatingFindingKind kind;
    FindingWeight weight;
    int points = 0;       // what the finding adds to the recommendation (negative lowers it)
    std::string reason;   // short Chinese reason, e.g. 谐音'倒闭'
    std::string word;     // Homophone: the lexicon word it sounds like; CommonWord: the word; else empty
    bool tonesMatch = false;  // Homophone: the tones match as well
};

struct NameRating {
    int recommendation = 0;    // 0 to 100; a hard finding keeps it below 10
    int numerologyScore = 0;   // strokeScore of the whole name's Kangxi total (100, 99 or 98)
    std::vector<RatingFinding> findings;  // in the order of the kinds above

    bool hasHardFinding() const;
};

// Rates `body` (1 to 4 characters are meant; others are rated as far as they go)
// between a region prefix and an industry suffix, either of which may be empty.
// The numerology score is that of prefix + body + suffix, as the result list shows.
NameRating rateName(std::string_view prefix, std::string_view body, std::string_view suffix);

}  // namespace corvane
