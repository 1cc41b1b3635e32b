#include "naming/NameRating.h"

#include "evaluation/Verdicts.h"
#include "knowledge/CharacterLookups.h"

namespace corvane {

bool NameRating::hasHardFinding() const
{
    for (const RatingFinding& finding : findings) {
        if (finding.weight == FindingWeight::Hard) return true;
    }
    return false;
}

NameRating rateName(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    NameRating rating;
    rating.numerologyScore = strokeScore(kangxiStrokeSum(prefix) + kangxiStrokeSum(body) + kangxiStrokeSum(suffix));
    rating.recommendation = 100;
    return rating;
}

}  // namespace corvane
