// corvane chart: the owner's birth chart lines for a birth date and hour.

#include "balance/BirthChart.h"
#include "cli/CommandLine.h"
#include "cli/commands/BirthNumbers.h"
#include "text/TextOperations.h"

namespace corvane::cli {
namespace {

int runChart(Invocation& invocation)
{
    const std::vector<std::string>& arguments = invocation.arguments();
    if (arguments.size() != 4) return invocation.usageError("give YEAR MONTH DAY HOUR");
    if (int status = refuseUnlessBirthNumbers(invocation, 0); status != 0) return status;
    BirthChartResult result = computeBirthChart(arguments[0], arguments[1], arguments[2], arguments[3]);
    if (!result.computed) return invocation.fail(result.failure);
    // The chart's lines end in CR LF; a terminal wants LF.
    invocation.printText(replaceAllText(birthChartLines(result.chart), "\r\n", "\n"));
    return 0;
}

const bool registered = registerCommand({"chart", "corvane chart [--format json] YEAR MONTH DAY HOUR",
                                         "四柱八字：公历、农历、春节、天运五行、纳音、八字、五行、生肖", {}, {}, runChart});

}  // namespace
}  // namespace corvane::cli
