// corvane balance: the element balance report of the company owner, as the
// five-element window shows it.

#include "balance/BalanceReport.h"
#include "balance/BirthChart.h"
#include "cli/CommandLine.h"
#include "cli/commands/BirthNumbers.h"
#include "text/TextOperations.h"

namespace corvane::cli {
namespace {

int runBalance(Invocation& invocation)
{
    const std::vector<std::string>& arguments = invocation.arguments();
    if (arguments.size() != 6) return invocation.usageError("give SURNAME GIVEN YEAR MONTH DAY HOUR");
    if (int status = refuseUnlessBirthNumbers(invocation, 2); status != 0) return status;
    BalanceReport report =
        buildBalanceReport(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5],
                           [&invocation](const std::string& question) { return invocation.ask(question); });
    // The texts that stand in place of a report are failures here.
    if (report.text == NameMissingText || report.text == NoSuchTimeText || report.text == OutsideCalendarText)
        return invocation.fail(report.text);
    invocation.printText(replaceAllText(report.text, "\r\n", "\n"));
    return 0;
}

const bool registered = registerCommand({"balance", "corvane balance [--yes|--no] [--format json] SURNAME GIVEN YEAR MONTH DAY HOUR",
                                         "公司五行平衡取名法：老板姓名与生辰八字的五行分析", {}, {}, runBalance});

}  // namespace
}  // namespace corvane::cli
