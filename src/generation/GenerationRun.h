#pragma once
// One generation run: the inputs it reads, what it tells its front end, and the
// steps every generator shares (beginRun, reportProgress, acceptCandidate, endRun).

#include <array>
#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "classics/ClassicLines.h"
#include "generation/CandidateName.h"
#include "generation/ExclusionList.h"
#include "generation/GeneratorPools.h"
#include "generation/RandomSource.h"
#include "generation/SeenBodies.h"

namespace corvane {

enum class GenerationMode { AutoOne, AutoTwo, Combination, Classics };

// The inputs of a run as the main window holds them.
struct GenerationRequest {
    std::string ownerSurname;
    std::string ownerGivenName;
    std::string regionPrefix;
    std::string industrySuffix;
    std::array<std::string, 4> fixedChars;  // boxes 1 to 4; a fifth box is never read
    int nameLength = 2;                      // 2, 3 or 4
    GenerationMode mode = GenerationMode::AutoOne;
    // Characters and words no body may hold (GBK): the user's exclusion list
    // and any added for this run.
    std::vector<std::string> exclusions;
    // The works a classics run draws its lines from.
    ClassicWorkSet classicWorks = allClassicWorks();
};

// What a run shows and asks. Every call comes from the run's own thread, in the
// order of the run; a window turns them into changes of its controls.
class RunFrontEnd {
public:
    virtual ~RunFrontEnd() = default;

    // The run has started: hide the help and result buttons, disable Generate.
    virtual void runStarting() {}
    // The cleaned texts to write back into the boxes.
    virtual void fixedBoxesCleaned(const std::array<std::string, 4>& fixedChars) { (void)fixedChars; }
    virtual void regionPrefixCleaned(const std::string& text) { (void)text; }
    virtual void industrySuffixCleaned(const std::string& text) { (void)text; }
    // A Yes/No question; the run waits for the answer. True is Yes.
    virtual bool ask(const std::string& question) = 0;
    // The inputs are read: focus fixed box 1, empty the list, show the progress
    // bar at 0 and disable the list.
    virtual void listReset() {}
    virtual void progressChanged(int position) { (void)position; }
    virtual void captionChanged(const std::string& caption) { (void)caption; }
    virtual void statusChanged(const std::string& text) { (void)text; }
    virtual void rowAdded(CandidateName&& row) = 0;
    // The run has ended: hide the bar, enable Generate and the list, show the result buttons.
    virtual void runEnded() {}
};

// The state of one run. The run's list-wide texts replace the window's when it ends.
struct GenerationRun {
    GenerationRun(GenerationRequest inputs, RunFrontEnd& frontEnd, RandomSource& random,
                  const GeneratorPools& pools = builtInPools())
        : request(std::move(inputs)), frontEnd(frontEnd), random(random), pools(pools)
    {
    }

    GenerationRequest request;
    RunFrontEnd& frontEnd;
    RandomSource& random;
    const GeneratorPools& pools;
    // Set from another thread to stop the run between two candidates.
    const std::atomic<bool>* cancel = nullptr;

    AffixFrame frame;
    ExclusionMatcher exclusions;  // built from the request when the run begins
    SeenBodies seenBodies;
    long acceptedCount = 0;
    std::string resultBodies;  // every row's body + CR LF
    std::string listNames;     // every row's full name + CR LF
    // The source of every classics row by its body, so a rebuilt list keeps it.
    std::unordered_map<std::string, ClassicSource> classicSources;

    bool stopped() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

enum class RunOutcome { Finished, Stopped };

// The longest region prefix, industry suffix or fixed-box text a run takes, in
// characters. The longest real names are far shorter (新疆维吾尔自治区 is 8,
// 有限责任公司 6); a longer text is a paste gone wrong, and every one of up to
// 117,600 rows would carry it.
inline constexpr std::size_t kMaxNamePartCharacters = 50;
// Characters of a GBK text (a double-byte character counts once).
std::size_t namePartLength(std::string_view text);

// Fixed boxes 1 to 4 lose spaces (half and full width) and the non-Chinese characters.
std::string cleanFixedText(std::string_view text);
// The question about the non-Chinese characters of the prefix (or suffix); empty when there are none.
std::string prefixQuestion(std::string_view regionPrefix);
std::string suffixQuestion(std::string_view industrySuffix);

// "%" and the percentage of done in total, rounded with halves upward.
std::string percentCaption(long done, long total);

// The common start of a run. Returns false when the run was stopped during it.
bool beginRun(GenerationRun& run, GenerationMode mode);
// Attempt i of n of an auto mode.
void reportProgress(GenerationRun& run, long attempt, long attempts);
// True when the body was new, held no excluded entry, and its row was added.
// Every mode's rows pass here: a check of every row belongs in this step.
bool acceptCandidate(GenerationRun& run, std::string_view body, const std::optional<ClassicSource>& source = std::nullopt);
void endRun(GenerationRun& run);

}  // namespace corvane
