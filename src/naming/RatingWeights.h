#pragma once
// What each finding weighs in the recommendation, in one place. A body starts at
// 100; the points below are added; the sum is kept within 10..100. A hard finding
// (an ominous word, or a name the registration rules refuse) puts the body at
// 0..9, below every body without one, whatever else it has.
//
// Why these numbers: what every listener notices counts most, what only a
// numerologist or a careful reader notices least.
// - An ominous word heard as people read the name, tones and all, is hard: no
//   score makes up for a name that says "bankrupt". Heard with other tones it
//   still comes to mind at once (道碧 and 倒闭): more than twice a bad stroke
//   number, but not final. Heard only through a rarer reading of a polyphonic
//   character (见和 read jiàn huò), most listeners never notice: less.
// - A character of negative meaning is read by everyone who sees the name: as
//   bad as a homophone with other tones, and worse than a rare character.
// - The stroke numerology is what the program has always rated and what many
//   owners ask for, but only who counts strokes sees it: 凶 costs about as much
//   as a rare character, 半吉 a third of that.
// - Rare characters are misread, mistyped and refused by some systems; level-2
//   characters only slow a reader down.
// - Awkward tones, tongue twisters, unclear readings and many strokes are small
//   blemishes a person weighs against each other: a few points each.
// - A body that is a word of the common vocabulary is read and remembered at
//   once: a small plus.

namespace corvane::naming::weights {

inline constexpr int kStart = 100;
inline constexpr int kFloor = 10;         // lowest recommendation without a hard finding
inline constexpr int kHardCeiling = 9;    // highest recommendation with one

inline constexpr int kVerdictHalf = -5;   // 半吉
inline constexpr int kVerdictBad = -15;   // 凶

inline constexpr int kHomophoneOtherTones = -35;
inline constexpr int kHomophoneOtherReading = -20;
inline constexpr int kNegativeCharacter = -35;
inline constexpr int kRareCharacter = -15;      // outside GB 2312
inline constexpr int kLevelTwoCharacter = -5;   // GB 2312 level 2
inline constexpr int kMisreadCharacter = -6;
inline constexpr int kMonotoneTones = -6;
inline constexpr int kThirdToneRun = -4;
inline constexpr int kSameInitial = -3;
inline constexpr int kSameFinal = -3;
inline constexpr int kUnclearReading = -3;
inline constexpr int kManyStrokes = -4;         // more than 12 simplified strokes a character
inline constexpr int kVeryManyStrokes = -8;     // more than 16
inline constexpr int kCommonWord = 4;
inline constexpr int kRegistrationSoft = -12;   // rules that ask for approval or restrict a word

}  // namespace corvane::naming::weights
