// corvane evaluate: rates a name by the verdict of its Kangxi stroke total and
// optionally writes the report page the evaluation window would show.

#include <fstream>

#include "cli/CommandLine.h"
#include "evaluation/EvaluationReport.h"
#include "evaluation/Verdicts.h"
#include "platform/GbkConversion.h"

namespace corvane::cli {
namespace {

std::vector<std::string> ratingRow(const std::string& part, const std::string& name, int strokes)
{
    return {part, name, std::to_string(strokes), verdictFor(strokes), std::to_string(strokeScore(strokes))};
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

int runEvaluate(Invocation& invocation)
{
    const bool bare = invocation.flag("--bare");
    const std::vector<std::string>& arguments = invocation.arguments();
    if (bare && arguments.size() != 1) return invocation.usageError("with --bare give only BODY");
    if (!bare && arguments.size() != 3) return invocation.usageError("give PREFIX BODY SUFFIX");

    const EvaluationReport report =
        bare ? evaluateName({}, arguments[0], {}, false) : evaluateName(arguments[0], arguments[1], arguments[2], true);

    if (invocation.flag("--html")) {
        // The file system takes the name as typed, not its GBK form.
        const std::string path = invocation.rawValue("--html");
        if (!writeBytes(path, report.page))
            return invocation.fail("无法写入文件：" + utf8ToGbk(path));
    }

    RowTable table;
    // 部分 名称 康熙笔画 吉凶 评分
    table.columns = {"部分", "名称", "康熙笔画", "吉凶",
                     "评分"};
    table.numeric = {false, false, true, false, true};
    // An empty body is not rated (its page is empty), so it has no rows.
    if (!report.cleanedBody.empty()) {
        table.rows.push_back(ratingRow("主体", report.cleanedBody, report.bodyStrokes));
        if (!bare)
            table.rows.push_back(ratingRow("整体",  // 整体
                                           report.cleanedPrefix + report.cleanedBody + report.cleanedSuffix,
                                           report.wholeStrokes));
    }
    invocation.printRows(table);
    return 0;
}

const bool registered = registerCommand({
    "evaluate",
    "corvane evaluate [--bare] [--html FILE] [--format table|tsv|json] PREFIX BODY SUFFIX",
    "Rates a company name (with --bare: only BODY) by the 81-number verdict of its Kangxi stroke total; "
    "--html writes the report page (GBK).",
    {"--html"},
    {"--bare"},
    runEvaluate,
    {},
    {"--html"},
});

}  // namespace
}  // namespace corvane::cli
