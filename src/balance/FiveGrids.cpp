#include "balance/FiveGrids.h"

#include <mutex>
#include <unordered_map>

#include "evaluation/Verdicts.h"
#include "knowledge/CharacterLookups.h"
#include "knowledge/StrokeOverrides.h"
#include "text/TextSlices.h"

namespace corvane {

int memoKangxiStrokes(std::string_view character)
{
    // Keyed like the lookups themselves; a hash map keeps a pasted long name linear.
    static std::mutex guard;
    static std::unordered_map<std::string, int> memo;
    static const StrokeOverrides* memoCorrections = nullptr;
    std::lock_guard lock(guard);
    // Counts remembered under other corrections may be wrong now.
    const StrokeOverrides* corrections = currentStrokeOverrides();
    if (corrections != memoCorrections) {
        memo.clear();
        memoCorrections = corrections;
    }
    if (character.size() < 2) {
        memo.clear();
        return 0;
    }
    auto found = memo.find(std::string(character));
    if (found != memo.end()) return found->second;
    int strokes = kangxiStrokes(character);
    memo.emplace(std::string(character), strokes);
    return strokes;
}

FiveGrids fiveGridsOf(std::string_view surname, std::string_view givenName)
{
    auto k = [](std::string_view text, std::size_t slice) { return memoKangxiStrokes(sliceAt(text, slice)); };
    int heaven = 0, nextToGiven = 0, surnameSum = 0;
    std::size_t surnameLength = sliceCount(surname);
    if (surnameLength == 1) {
        heaven = k(surname, 1) + 1;
        nextToGiven = surnameSum = k(surname, 1);
    } else if (surnameLength == 2) {
        heaven = surnameSum = k(surname, 1) + k(surname, 2);
        nextToGiven = k(surname, 2);
    }
    int earth = 0, firstGiven = 0, givenSum = 0;
    std::size_t givenLength = sliceCount(givenName);
    if (givenLength >= 1 && givenLength <= 3) {
        firstGiven = k(givenName, 1);
        for (std::size_t i = 1; i <= givenLength; ++i) givenSum += k(givenName, i);
        earth = givenLength == 1 ? givenSum + 1 : givenSum;
    }
    FiveGrids grids;
    grids.heavenGrid = heaven;
    grids.earthGrid = earth;
    grids.personGrid = nextToGiven + firstGiven;
    grids.totalGrid = surnameSum + givenSum;
    grids.outerGrid = grids.totalGrid - grids.personGrid + (surnameLength == 1 ? 1 : 0) + (givenLength == 1 ? 1 : 0);
    grids.threeTalents = numberElement(grids.heavenGrid) + numberElement(grids.personGrid) + numberElement(grids.earthGrid);
    return grids;
}

}  // namespace corvane
