/*
 * Implements the character-aligned search, replace and removal helpers on GBK byte strings. A
 * private find and replaceAll take a foldCase flag and back each public exact/NoCase pair. Both
 * step through the text with characterLengthAt, so a match is tried only where a character starts,
 * and matchesAt decides each comparison. setHolds tests whole characters against a set for
 * deleteCharactersOf, while charactersPresent walks the set instead and searches the text for each
 * member.
 */
#include "text/TextOperations.h"

#include <climits>

namespace corvane {
namespace {

// Setting bit 0x20 maps 'A'..'Z' onto 'a'..'z', so one range check accepts either case.
bool isAsciiLetter(unsigned char byte) { return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'; }

// Exact comparison, or ASCII case folded on single-byte characters only: a
// trail byte that happens to be a letter must still compare exactly.
bool matchesAt(std::string_view text, std::size_t index, std::string_view key, bool foldCase)
{
    // Written as a subtraction so a key longer than the rest never reads past the end; every
    // caller passes an index below text.size(), so it cannot underflow.
    if (key.size() > text.size() - index) return false;
    if (!foldCase) return text.compare(index, key.size(), key) == 0;
    std::size_t k = 0;
    while (k < key.size()) {
        unsigned char a = static_cast<unsigned char>(key[k]);
        unsigned char b = static_cast<unsigned char>(text[index + k]);
        // A key byte of 0x80 or above starts a double-byte character, so it and its trail byte are
        // compared exactly and skipped together.
        if (a >= 0x80) {
            if (a != b) return false;
            // The trail is read only when the key has one; the length check above guarantees the
            // text has that byte too.
            if (k + 1 < key.size() && key[k + 1] != text[index + k + 1]) return false;
            k += 2;
            continue;
        }
        if (a != b && !(isAsciiLetter(a) && isAsciiLetter(b) && (a | 0x20) == (b | 0x20))) return false;
        ++k;
    }
    return true;
}

long find(std::string_view text, std::string_view key, long start, bool foldCase)
{
    // start is 1-based; zero, negatives and anything past the last byte find nothing, so an empty
    // text finds nothing, even for the empty key.
    if (start < 1 || static_cast<std::size_t>(start) > text.size()) return -1;
    if (key.empty()) return start;
    // Stepping by characterLengthAt keeps i on character boundaries, provided start was one.
    for (std::size_t i = static_cast<std::size_t>(start - 1); i < text.size(); i += characterLengthAt(text, i)) {
        // Adds 1 to turn the 0-based index back into a 1-based position.
        if (matchesAt(text, i, key, foldCase)) return static_cast<long>(i + 1);
    }
    return -1;
}

std::string replaceAll(std::string_view text, std::string_view key, std::string_view replacement, bool foldCase)
{
    // An empty key would match everywhere without advancing, so the text comes back unchanged.
    if (key.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (matchesAt(text, i, key, foldCase)) {
            result.append(replacement);
            // Jumping over the whole key stops matches from overlapping and keeps the replacement
            // from being searched again; replacing "aa" in "aaa" with "b" gives "ba".
            i += key.size();
            continue;
        }
        // Without a match the whole character is copied, so the next try starts on a boundary.
        std::size_t length = characterLengthAt(text, i);
        result.append(text.substr(i, length));
        i += length;
    }
    return result;
}

// Position of `character` in `characterSet`, compared as whole characters.
bool setHolds(std::string_view characterSet, std::string_view character)
{
    for (std::size_t i = 0; i < characterSet.size(); i += characterLengthAt(characterSet, i)) {
        std::size_t length = characterLengthAt(characterSet, i);
        // The length check keeps a single-byte member from matching the lead byte of a double-byte
        // character; case is always folded here.
        if (length == character.size() && matchesAt(characterSet, i, character, true)) return true;
    }
    return false;
}

}  // namespace

std::size_t characterLengthAt(std::string_view text, std::size_t index)
{
    // A lead byte that is the text's last byte counts as one character, so no caller steps past
    // the end.
    return (static_cast<unsigned char>(text[index]) >= 0x80 && index + 1 < text.size()) ? 2 : 1;
}

long findText(std::string_view text, std::string_view key, long start) { return find(text, key, start, false); }

long findTextNoCase(std::string_view text, std::string_view key, long start) { return find(text, key, start, true); }

long findLastText(std::string_view text, std::string_view key)
{
    long last = -1;
    for (long at = findText(text, key); at != -1;) {
        last = at;
        // Converts to 0-based and steps over the matched character, so overlapping matches are
        // found; with the empty key the result is the last character's position.
        std::size_t next = static_cast<std::size_t>(at - 1);
        next += characterLengthAt(text, next);
        if (next >= text.size()) break;
        at = findText(text, key, static_cast<long>(next + 1));
    }
    return last;
}

bool containsText(std::string_view text, std::string_view key) { return findText(text, key) != -1; }

bool containsTextNoCase(std::string_view text, std::string_view key) { return findTextNoCase(text, key) != -1; }

std::string textBefore(std::string_view text, std::string_view key)
{
    long at = findText(text, key);
    // at - 1 is the 0-based index of the match, which is also the count of bytes before it.
    return at == -1 ? std::string() : std::string(text.substr(0, static_cast<std::size_t>(at - 1)));
}

std::string textAfter(std::string_view text, std::string_view key)
{
    long at = findText(text, key);
    if (at == -1) return {};
    std::size_t from = static_cast<std::size_t>(at - 1) + key.size();
    // A key that ends the text leaves nothing after it.
    return from >= text.size() ? std::string() : std::string(text.substr(from));
}

int readNumberField(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\r' || field[i] == '\n')) ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    long long value = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        // Past INT_MAX, digits are still consumed but no longer added, so long long cannot
        // overflow and the clamp below applies.
        if (value <= INT_MAX) value = value * 10 + (field[i] - '0');
        ++i;
    }
    if (negative) value = -value;
    // Clamping follows the sign, so "-99999999999" gives INT_MIN, "-2147483648" gives INT_MIN
    // exactly, and a bare "-" gives 0.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string replaceAllText(std::string_view text, std::string_view key, std::string_view replacement)
{
    return replaceAll(text, key, replacement, false);
}

std::string replaceAllTextNoCase(std::string_view text, std::string_view key, std::string_view replacement)
{
    return replaceAll(text, key, replacement, true);
}

std::string deleteAllText(std::string_view text, std::string_view key) { return replaceAll(text, key, {}, false); }

std::string deleteAllTextNoCase(std::string_view text, std::string_view key) { return replaceAll(text, key, {}, true); }

std::string deleteCharactersOf(std::string_view text, std::string_view characterSet)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = characterLengthAt(text, i);
        std::string_view character = text.substr(i, length);
        // Each text character is tested whole, so a set member never matches half of a double-byte
        // character.
        if (!setHolds(characterSet, character)) result.append(character);
        i += length;
    }
    return result;
}

std::string charactersPresent(std::string_view text, std::string_view characterSet)
{
    std::string present;
    for (std::size_t i = 0; i < characterSet.size();) {
        std::size_t length = characterLengthAt(characterSet, i);
        std::string_view character = characterSet.substr(i, length);
        // Searching folds case, so a lower-case set letter is reported as the set writes it even
        // when the text holds the upper-case form.
        if (containsTextNoCase(text, character)) present.append(character);
        i += length;
    }
    return present;
}

bool hasSingleByteCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); i += characterLengthAt(text, i)) {
        // Only character starts are tested, so a trail byte below 0x80 is not counted, and neither
        // is a lone final lead byte.
        if (static_cast<unsigned char>(text[i]) < 0x80) return true;
    }
    return false;
}

}  // namespace corvane
