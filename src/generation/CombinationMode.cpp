#include "generation/CombinationMode.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "generation/GenerationTexts.h"
#include "platform/FileAccess.h"
#include "platform/GbkConversion.h"
#include "text/CharacterSets.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"

namespace corvane {
namespace {

// Marks and symbols taken out of the text before the characters are picked.
const std::string_view kComboRemovals[] = {
    "”", "“", "、", "。", "，", "；", "：", ".",         // ” “ 、 。 ， ； ： .
    "《", "》", "\"",       "’", "'",        "<",        ">",        "[",         // 《 》 " ’ ' < > [
    "]",        "『", "』", "【", "】", "{",        "}",        "#",         // ] 『 』 【 】 { } #
    "@",        "!",        "$",        "&",        "(",        ")",        "（", "）",  // @ ! $ & ( ) （ ）
    "％", "%",        "￥", "＃", "·", "－", "—", "_",         // ％ % ￥ ＃ · － — _
    "-",        "+",        "＋", "～", "`",        "*",        "×", "/",         // - + ＋ ～ ` * × /
    "\\",       "÷", "|",        "§", "＝", "=",                                 // \ ÷ | § ＝ =
};

std::string toHalfWidth(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size());
    forEachCharacter(text, [&](std::string_view character) {
        if (character.size() != 2) {
            converted.append(character);
            return;
        }
        unsigned char lead = static_cast<unsigned char>(character[0]);
        unsigned char trail = static_cast<unsigned char>(character[1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) converted += static_cast<char>(trail - 0x80);
        else if (lead == 0xA1 && trail == 0xA1) converted += ' ';
        else if (lead == 0xA1 && trail == 0xAB) converted += '~';                   // ～
        else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) converted += '*';  // ☆ ★
        else converted.append(character);
    });
    return converted;
}

// Single-byte control characters (line breaks, tabs, 0x00-0x1F and 0x7F),
// walked by characters so that no byte of a double-byte character is taken.
std::string deleteControlCharacters(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    forEachCharacter(text, [&](std::string_view character) {
        unsigned char first = static_cast<unsigned char>(character[0]);
        if (character.size() == 1 && (first < 0x20 || first == 0x7F)) return;
        kept.append(character);
    });
    return kept;
}

}  // namespace

ComboExtraction extractComboChars(std::string_view text)
{
    ComboExtraction result;
    std::string cleaned = deleteCharactersOf(toHalfWidth(text), NonChineseSet);
    cleaned = deleteAllText(cleaned, " ");
    for (std::string_view removal : kComboRemovals) cleaned = deleteAllText(cleaned, removal);
    // Line breaks last, and byte by byte: removing a mark between CR and LF, or
    // the pair in the middle of CR CR LF LF, would otherwise join a new pair.
    // Every other control byte goes with them, so cleaning twice changes nothing.
    cleaned = deleteControlCharacters(cleaned);

    std::vector<bool> seen(65536, false);
    forEachCharacter(cleaned, [&](std::string_view character) {
        if (character.size() != 2) return;
        unsigned char lead = static_cast<unsigned char>(character[0]);
        unsigned char trail = static_cast<unsigned char>(character[1]);
        std::size_t code = lead * 256u + trail;
        if (lead >= 0x81 && trail >= 0x81 && !seen[code]) {
            seen[code] = true;
            result.characters.emplace_back(character);
        }
    });
    result.cleanedText = std::move(cleaned);
    return result;
}

void reportCombinationProgress(GenerationRun& run, long total)
{
    long accepted = run.acceptedCount;
    if (accepted % 10 != 0 || total <= 0) return;
    run.frontEnd.captionChanged(percentCaption(accepted, total));
    run.frontEnd.statusChanged(std::string(generation::kProgressStatusStart) + std::to_string(accepted) + "/" +
                               std::to_string(total));
    run.frontEnd.progressChanged(static_cast<int>(static_cast<long long>(accepted) * 100 / total));
}

RunOutcome runCombination(GenerationRun& run, const std::vector<std::string>& comboChars)
{
    if (!beginRun(run, GenerationMode::Combination)) return RunOutcome::Stopped;
    const long n = static_cast<long>(comboChars.size());
    auto offer = [&](std::string body, long total) {
        reportCombinationProgress(run, total);
        acceptCandidate(run, body);
        return run.acceptedCount < kCombinationNameLimit;
    };

    if (run.request.nameLength == 2) {
        const long total = n * n;
        for (long i = 0; i < n; ++i) {
            for (long j = 0; j < n; ++j) {
                if (run.stopped()) return RunOutcome::Stopped;
                if (comboChars[i] == comboChars[j]) continue;
                if (!offer(comboChars[i] + comboChars[j], total)) goto finished;
            }
        }
    } else if (run.request.nameLength == 3) {
        const long total = n * n * n;
        for (long i = 0; i < n; ++i) {
            for (long j = 0; j < n; ++j) {
                if (comboChars[i] == comboChars[j]) continue;
                for (long k = 0; k < n; ++k) {
                    if (run.stopped()) return RunOutcome::Stopped;
                    if (comboChars[k] == comboChars[i] || comboChars[k] == comboChars[j]) continue;
                    if (!offer(comboChars[i] + comboChars[j] + comboChars[k], total)) goto finished;
                }
            }
        }
    }
finished:
    endRun(run);
    return RunOutcome::Finished;
}

std::string combinationArchivePath(const std::string& directory)
{
    return directory + gbkToUtf8(generation::kCombinationArchiveName);
}

std::string readCombinationArchive(const std::string& directory)
{
    // Plain stdio: a stream would throw on a name that is a directory.
    std::string text;
    std::FILE* file = std::fopen(combinationArchivePath(directory).c_str(), "rb");
    if (!file) return text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::string() : text;
}

bool writeCombinationArchive(const std::string& directory, const std::vector<std::string>& characters)
{
    std::string text;
    for (const std::string& character : characters) text += character;
    return ensureDirectory(directory) && replaceFileContents(combinationArchivePath(directory), text);
}

std::string initialCombinationText(const std::string& directory)
{
    std::string archived = readCombinationArchive(directory);
    return archived.empty() ? std::string(generation::kCombinationInitialText) : archived;
}

CombinationConfirmation confirmCombination(std::string_view editText, const std::string& directory)
{
    CombinationConfirmation confirmation = checkCombination(editText);
    writeCombinationArchive(directory, confirmation.extraction.characters);
    return confirmation;
}

CombinationConfirmation checkCombination(std::string_view editText)
{
    CombinationConfirmation confirmation;
    confirmation.extraction = extractComboChars(editText);
    std::size_t count = confirmation.extraction.characters.size();
    if (count > kMaxComboChars)
        confirmation.refusal = std::string(generation::kTooManyCharactersStart) + std::to_string(count);
    return confirmation;
}

}  // namespace corvane
