#pragma once
// Character-aligned operations on GBK byte strings.
//
// Positions are 1-based byte positions, -1 means "not found". Scanning from the
// start of a text, a byte of 0x80 or above begins a two-byte character, so a key
// can only match on a character boundary: the trail byte of 東 (0x7C, the byte of
// "|") is never taken for a separator. Double-byte characters compare exactly;
// the "NoCase" variants fold ASCII letters of single-byte characters only.
// Searching for the empty key succeeds at the start position of any non-empty text.

#include <string>
#include <string_view>

namespace corvane {

// Byte length of the character that starts at `index` (0-based): 2 for a lead
// byte of 0x80 or above (1 when the text ends after it), else 1.
std::size_t characterLengthAt(std::string_view text, std::size_t index);

// First character-aligned occurrence of `key` at or after the 1-based `start`
// (which must be a character boundary), or -1.
long findText(std::string_view text, std::string_view key, long start = 1);
long findTextNoCase(std::string_view text, std::string_view key, long start = 1);

// Last character-aligned occurrence of `key`, or -1.
long findLastText(std::string_view text, std::string_view key);

bool containsText(std::string_view text, std::string_view key);
bool containsTextNoCase(std::string_view text, std::string_view key);

// The bytes before the first occurrence; empty when `key` is absent.
std::string textBefore(std::string_view text, std::string_view key);
// The bytes after the first occurrence; empty when `key` is absent.
std::string textAfter(std::string_view text, std::string_view key);

// Decimal number at the start of a field: spaces, CR and LF are skipped, then an
// optional minus sign and digits are read up to the first other byte. An empty
// or non-numeric field reads 0; values beyond the int range are clamped.
int readNumberField(std::string_view field);

// Every character-aligned occurrence replaced, scanning on after each replacement.
std::string replaceAllText(std::string_view text, std::string_view key, std::string_view replacement);
std::string replaceAllTextNoCase(std::string_view text, std::string_view key, std::string_view replacement);
std::string deleteAllText(std::string_view text, std::string_view key);
std::string deleteAllTextNoCase(std::string_view text, std::string_view key);

// Removes every character of `characterSet` (a text of single- and double-byte
// characters) from `text`; ASCII letters of the set match either case.
std::string deleteCharactersOf(std::string_view text, std::string_view characterSet);

// The characters of `characterSet`, in the set's order and as the set writes
// them, that occur in `text` (ASCII letters matched in either case).
std::string charactersPresent(std::string_view text, std::string_view characterSet);

// True when the text holds any byte below 0x80 as a character of its own.
bool hasSingleByteCharacter(std::string_view text);

}  // namespace corvane
