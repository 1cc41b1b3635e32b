// corvane check: the registration check of a company name (region prefix, body,
// industry suffix), one finding a row with the rule it falls under.

#include "cli/CommandLine.h"
#include "registration/RegistrationCheck.h"

namespace corvane::cli {
namespace {

int runCheck(Invocation& invocation)
{
    if (invocation.arguments().size() != 3) return invocation.usageError("give PREFIX BODY SUFFIX (\"\" for an empty one)");
    const std::vector<std::string>& parts = invocation.arguments();
    const std::vector<RegistrationFinding> findings = checkRegistration(parts[0], parts[1], parts[2]);
    if (findings.empty() && invocation.format() == OutputFormat::Table) {
        invocation.printLine(std::string(kNoFindingsText));
        return 0;
    }
    RowTable table;
    table.columns = {"发现", "依据"};
    for (const RegistrationFinding& finding : findings) table.rows.push_back({finding.found, finding.rule});
    invocation.printRows(table);
    return 0;
}

const bool registered = registerCommand({"check", "corvane check [--format table|tsv|json] PREFIX BODY SUFFIX",
                                         "check a company name against the enterprise-name registration rules",
                                         {}, {}, runCheck});

}  // namespace
}  // namespace corvane::cli
