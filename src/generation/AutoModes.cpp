#include "generation/AutoModes.h"

#include <algorithm>

namespace corvane {

std::string drawDistinct(const std::vector<std::string_view>& entries, std::size_t count, RandomSource& random)
{
    // Drawing index r among the remaining entries, as if each drawn entry were
    // erased from a copy; the copy is never made, the few erased indexes are skipped.
    std::string body;
    std::vector<std::size_t> taken;
    count = std::min(count, entries.size());
    taken.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t index = random.uniformIndex(entries.size() - taken.size());
        for (std::size_t erased : taken) {
            if (erased <= index) ++index;
            else break;
        }
        taken.insert(std::upper_bound(taken.begin(), taken.end(), index), index);
        body.append(entries[index]);
    }
    return body;
}

std::string overlayFixedChars(std::string body, const std::array<std::string, 4>& fixedChars, int nameLength)
{
    for (int k = 1; k <= 4 && k <= nameLength; ++k) {
        const std::string& fixed = fixedChars[static_cast<std::size_t>(k - 1)];
        if (fixed.empty()) continue;
        std::size_t start = static_cast<std::size_t>(2 * k - 2);
        // A body too short for position k gets the fixed text at its end.
        if (start >= body.size()) body.append(fixed);
        else body.replace(start, std::min<std::size_t>(2, body.size() - start), fixed);
    }
    return body;
}

RunOutcome runAutoOne(GenerationRun& run)
{
    if (!beginRun(run, GenerationMode::AutoOne)) return RunOutcome::Stopped;
    const GenerationRequest& request = run.request;
    std::vector<std::string_view> runPool =
        splitCharacters(request.nameLength == 2 ? run.pools.shortNamePool : run.pools.longNamePool);
    // An empty pool makes no attempt (our pools never are).
    for (long attempt = 1; attempt <= kAutoOneAttempts && !runPool.empty(); ++attempt) {
        if (run.stopped()) return RunOutcome::Stopped;
        reportProgress(run, attempt, kAutoOneAttempts);
        std::string body = drawDistinct(runPool, static_cast<std::size_t>(std::max(request.nameLength, 0)), run.random);
        acceptCandidate(run, overlayFixedChars(std::move(body), request.fixedChars, request.nameLength));
    }
    endRun(run);
    return RunOutcome::Finished;
}

std::string buildPairPool(GenerationRun& run)
{
    std::vector<std::string_view> characters = splitCharacters(run.pools.longNamePool);
    std::string pairs;
    if (characters.empty()) return pairs;
    pairs.reserve(kPairPoolPairs * 4);
    for (int j = 1; j <= kPairPoolPairs; ++j) {
        run.frontEnd.progressChanged(j * 100 / kPairPoolPairs);
        pairs.append(characters[run.random.uniformIndex(characters.size())]);
        pairs.append(characters[run.random.uniformIndex(characters.size())]);
    }
    return pairs;
}

std::string drawWords(const std::vector<std::string_view>& units, int nameLength,
                      const std::vector<std::string_view>& leadChars, RandomSource& random)
{
    std::string body;
    if (nameLength == 3 && !leadChars.empty()) body.append(leadChars[random.uniformIndex(leadChars.size())]);
    if (units.empty()) return body;
    std::size_t first = random.uniformIndex(units.size());
    body.append(units[first]);
    if (nameLength == 4 && units.size() > 1) {
        std::size_t second = random.uniformIndex(units.size() - 1);
        if (second >= first) ++second;
        body.append(units[second]);
    }
    return body;
}

RunOutcome runAutoTwo(GenerationRun& run)
{
    if (!beginRun(run, GenerationMode::AutoTwo)) return RunOutcome::Stopped;
    const int nameLength = run.request.nameLength;
    // The built-in word pool never changes; its split is made once for the
    // program's life (thousands of words: a noticeable share of a short run).
    static const std::vector<std::string_view> builtInWords = splitUnits(builtInPools().wordPool);
    std::vector<std::string_view> ownWords;
    const bool builtIn = run.pools.wordPool.data() == builtInPools().wordPool.data() &&
                         run.pools.wordPool.size() == builtInPools().wordPool.size();
    if (!builtIn) ownWords = splitUnits(run.pools.wordPool);
    const std::vector<std::string_view>& words = builtIn ? builtInWords : ownWords;
    std::vector<std::string_view> leadChars = splitCharacters(run.pools.leadCharPool);
    std::string pairPool;
    if (nameLength == 2) pairPool = buildPairPool(run);
    if (run.stopped()) return RunOutcome::Stopped;
    std::vector<std::string_view> pairUnits;
    if (nameLength == 2) pairUnits = splitUnits(pairPool);
    const std::vector<std::string_view>& drawUnits = nameLength == 2 ? pairUnits : words;
    const long attempts = autoTwoAttempts(nameLength);

    run.frontEnd.progressChanged(0);
    for (long attempt = 1; attempt <= attempts; ++attempt) {
        if (run.stopped()) return RunOutcome::Stopped;
        reportProgress(run, attempt, attempts);
        bool fromWords = nameLength == 2 && attempt <= kAutoTwoPairWordAttempts;
        // An attempt whose source is empty adds nothing (our pools never are).
        const std::vector<std::string_view>& source = fromWords ? words : drawUnits;
        if (source.empty()) continue;
        std::string body = fromWords ? std::string(words[run.random.uniformIndex(words.size())])
                                     : drawWords(drawUnits, nameLength, leadChars, run.random);
        acceptCandidate(run, body);
    }
    endRun(run);
    return RunOutcome::Finished;
}

}  // namespace corvane
