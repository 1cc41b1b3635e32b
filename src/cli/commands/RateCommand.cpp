// corvane rate: the recommendation of name bodies with the findings of the
// sound-and-meaning check, one finding a row.

#include "cli/CommandLine.h"
#include "generation/GenerationTexts.h"
#include "naming/NameRating.h"
#include "registration/RegistrationCheck.h"

namespace corvane::cli {
namespace {

std::string weightText(const RatingFinding& finding)
{
    if (finding.weight == FindingWeight::Hard) return "否决";
    return finding.points > 0 ? "加分" : "扣分";
}

int runRate(Invocation& invocation)
{
    if (invocation.arguments().empty()) return invocation.usageError("give at least one BODY");
    // The window's initial prefix and suffix, as generate takes them: a body is rated as it will be read.
    const std::string prefix = invocation.value("--prefix", std::string(generation::kDefaultRegionPrefix));
    const std::string suffix = invocation.value("--suffix", std::string(generation::kDefaultIndustrySuffix));

    RowTable table;
    table.columns = {"主体", "推荐", "评分", "轻重", "分值", "理由"};
    table.numeric = {false, true, true, false, true, false};
    for (const std::string& body : invocation.arguments()) {
        const NameRating rating = rateName(prefix, body, suffix);
        const std::string recommendation = std::to_string(rating.recommendation);
        const std::string score = std::to_string(rating.numerologyScore);
        if (rating.findings.empty()) table.rows.push_back({body, recommendation, score, "", "", std::string(kNoFindingsText)});
        for (const RatingFinding& finding : rating.findings) {
            table.rows.push_back({body, recommendation, score, weightText(finding),
                                  finding.weight == FindingWeight::Hard ? "" : std::to_string(finding.points), finding.reason});
        }
    }
    invocation.printRows(table);
    return 0;
}

const bool registered = registerCommand({"rate", "corvane rate [--prefix P] [--suffix S] [--format table|tsv|json] BODY...",
                                         "rate name bodies: the recommendation (0-100), the stroke score and every finding "
                                         "of the sound-and-meaning check with its reason; prefix and suffix default to "
                                         "generate's",
                                         {"--prefix", "--suffix"}, {}, runRate});

}  // namespace
}  // namespace corvane::cli
