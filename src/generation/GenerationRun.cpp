/*
 * Holds the steps every generation mode shares: cleaning and checking the input texts, reporting
 * progress, and admitting candidates. beginRun has to run first. It cleans the inputs, asks about
 * non-Chinese prefix and suffix characters, then resets the run's lists and builds the exclusion
 * matcher and affix frame that acceptCandidate uses. Each accepted body is added to resultBodies
 * and listNames and sent to the front end as a row. endRun restores the caption and status and
 * ends the run.
 */
#include "generation/GenerationRun.h"

#include "generation/GenerationTexts.h"
#include "text/CharacterSets.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"

namespace corvane {

std::string cleanFixedText(std::string_view text)
{
    return deleteCharactersOf(deleteCharactersOf(text, SpaceSet), NonChineseSet);
}

namespace {

std::string cleaningQuestion(std::string_view start, std::string_view text)
{
    std::string collected = charactersPresent(text, NonChineseSet);
    // No non-Chinese characters gives an empty question, which beginRun treats as nothing to ask.
    if (collected.empty()) return {};
    return std::string(start) + collected + std::string(generation::kCleanQuestionEnd);
}

}  // namespace

std::string prefixQuestion(std::string_view regionPrefix)
{
    return cleaningQuestion(generation::kPrefixQuestionStart, regionPrefix);
}

std::string suffixQuestion(std::string_view industrySuffix)
{
    return cleaningQuestion(generation::kSuffixQuestionStart, industrySuffix);
}

std::size_t namePartLength(std::string_view text)
{
    std::size_t count = 0;
    forEachCharacter(text, [&count](std::string_view) { ++count; });
    return count;
}

std::string percentCaption(long done, long total)
{
    if (total <= 0) return "%0";
    // Adding half of total before the division rounds halves upward. For example, 1 of 8 gives
    // (200 + 8) / 16 = 13, so "%13". Multiplying in long long keeps large counts from overflowing.
    long long scaled = static_cast<long long>(done) * 200 + total;
    return "%" + std::to_string(scaled / (2LL * total));
}

bool beginRun(GenerationRun& run, GenerationMode mode)
{
    RunFrontEnd& frontEnd = run.frontEnd;
    GenerationRequest& request = run.request;
    request.mode = mode;
    frontEnd.runStarting();

    // AutoTwo leaves the fixed boxes as typed.
    if (mode != GenerationMode::AutoTwo) {
        for (std::string& fixed : request.fixedChars) fixed = cleanFixedText(fixed);
        frontEnd.fixedBoxesCleaned(request.fixedChars);
    }

    std::string question = prefixQuestion(request.regionPrefix);
    if (!question.empty() && frontEnd.ask(question)) {
        request.regionPrefix = deleteCharactersOf(request.regionPrefix, NonChineseSet);
        frontEnd.regionPrefixCleaned(request.regionPrefix);
    }
    // A stop during a question ends the run here, before any of the run's state is reset.
    if (run.stopped()) return false;
    question = suffixQuestion(request.industrySuffix);
    if (!question.empty() && frontEnd.ask(question)) {
        request.industrySuffix = deleteCharactersOf(request.industrySuffix, NonChineseSet);
        frontEnd.industrySuffixCleaned(request.industrySuffix);
    }
    if (run.stopped()) return false;

    run.resultBodies.clear();
    run.listNames.clear();
    run.seenBodies.clear();
    run.classicSources.clear();
    run.acceptedCount = 0;
    // The matcher is rebuilt from the request each run, so exclusions added for this run take
    // effect.
    run.exclusions = ExclusionMatcher(request.exclusions);
    frontEnd.listReset();
    run.frame = measureFrame(request.regionPrefix, request.industrySuffix);
    return true;
}

void reportProgress(GenerationRun& run, long attempt, long attempts)
{
    if (attempts <= 0) return;
    // The bar's percentage truncates, so 1 of 3 gives 33. The caption is only refreshed on every
    // tenth attempt.
    run.frontEnd.progressChanged(static_cast<int>(static_cast<long long>(attempt) * 100 / attempts));
    if (attempt % 10 == 0) run.frontEnd.captionChanged(percentCaption(attempt, attempts));
}

bool acceptCandidate(GenerationRun& run, std::string_view body, const std::optional<ClassicSource>& source)
{
    if (run.exclusions.excludes(body)) return false;
    // Exclusion is checked first. A rejected body is never recorded, so only accepted bodies count
    // as seen.
    if (run.seenBodies.contains(body)) return false;
    run.seenBodies.add(body);
    // Rows are numbered from 1 in the order they are accepted.
    ++run.acceptedCount;
    CandidateName row = buildCandidateName(run.frame, body, run.acceptedCount);
    if (source) {
        row.setSource(source);
        run.classicSources.emplace(std::string(body), *source);
    }
    run.listNames.append(row.fullName()).append("\r\n");
    run.resultBodies.append(body).append("\r\n");
    run.frontEnd.rowAdded(std::move(row));
    return true;
}

void endRun(GenerationRun& run)
{
    run.frontEnd.captionChanged(std::string(generation::kGenerateCaption));
    run.frontEnd.statusChanged(std::string(generation::kResultListHint));
    run.frontEnd.runEnded();
}

}  // namespace corvane
