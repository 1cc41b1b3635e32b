// corvane registry: loads a registry file into a PostgreSQL database that
// `corvane serve --registry postgresql://…` answers from, tells what a
// database holds, and asks a registry (file or database) the duplicate-name
// query as the content service does.

#include <chrono>
#include <memory>
#include <string>

#include "cli/CommandLine.h"
#include "cli/WholeNumber.h"
#include "content/RegistrySetting.h"
#include "content/DuplicateQueryAnswer.h"
#include "content/PostgresRegistry.h"
#include "content/RegistryBackend.h"
#include "content/RegistryFileLoad.h"
#include "content/RegistryImport.h"
#include "registration/GbkCharacters.h"
#include "shell/SettingsStore.h"
#include "text/ControlCharacters.h"

namespace corvane::cli {
namespace {

// Bad lines are named one by one up to this many; the count at the end holds them all.
constexpr std::size_t kBadLinesNamed = 100;

std::string progressText(const RegistryImportProgress& progress)
{
    if (progress.buildingIndex) return "名称已全部写入（新增" + std::to_string(progress.added) + "家），正在建立索引……";
    if (progress.postingsOf)
        return "为已有的名称写入查重名用的字词：第" + std::to_string(progress.postingsDone) + "号，至第" +
               std::to_string(progress.postingsOf) + "号";
    const auto percent = progress.fileBytes ? progress.bytesRead * 100 / progress.fileBytes : 100;
    return "已读" + std::to_string(percent) + "%（" + std::to_string(progress.lines) + "行）：新增" +
           std::to_string(progress.added) + "家，已有" + std::to_string(progress.alreadyThere) + "家";
}

std::string megabytes(std::uintmax_t bytes) { return std::to_string((bytes + (1u << 19)) >> 20) + " MB"; }

int runImport(Invocation& invocation)
{
    if (invocation.rawArguments().size() != 2) return invocation.usageError("give one FILE to import");
    const std::string address = invocation.rawValue("--to");
    if (!isRegistryDatabaseAddress(address)) return invocation.usageError("--to needs a database address postgresql://…");
    auto batch = readWholeNumber(invocation.rawValue("--batch", "100000"), 10'000'000);
    if (!batch || *batch == 0) return invocation.usageError("--batch needs a number 1-10000000");

    RegistryImportOptions options;
    options.batchLines = static_cast<std::size_t>(*batch);
    options.progress = [&](const RegistryImportProgress& progress) { invocation.note(progressText(progress)); };
    std::size_t named = 0;
    options.badLine = [&](std::size_t line, const std::string& problem) {
        if (named < kBadLinesNamed) invocation.note("第" + std::to_string(line) + "行未导入：" + problem);
        else if (named == kBadLinesNamed) invocation.note("……其余未导入的行不再逐一列出");
        ++named;
    };
    const RegistryImportReport report = importRegistryFile(invocation.rawArguments()[1], address, options);
    std::string counts = "读了" + std::to_string(report.done.lines) + "行，新增" + std::to_string(report.done.added) +
                         "家，已有" + std::to_string(report.done.alreadyThere) + "家未重复导入";
    if (report.blankLines) counts += "，空行" + std::to_string(report.blankLines) + "行";
    if (report.badLines) counts += "，" + std::to_string(report.badLines) + "行不是公司名称，未导入";
    if (!report.error.empty()) {
        invocation.note(counts);
        return invocation.fail("导入没有完成：" + report.error + "（已导入的名称保留，再次运行会接着导入）");
    }
    invocation.printLine("导入完成：" + counts + "；公司名录共" + std::to_string(report.total.value_or(0)) + "家");
    return 0;
}

int runStats(Invocation& invocation)
{
    if (invocation.rawArguments().size() != 1) return invocation.usageError("stats takes no FILE");
    std::string address = invocation.rawValue("--db");
    if (address.empty()) address = registryFileFromSettings(SettingsStore());
    if (!isRegistryDatabaseAddress(address))
        return invocation.usageError("--db needs a database address postgresql://… (or the settings must name one)");
    const RegistryStats stats = registryStats(address);
    if (!stats.error.empty()) return invocation.fail(stats.error);
    RowTable table;
    table.columns = {"项目", "值"};
    table.rows.push_back({"数据库", stats.where});
    table.rows.push_back({"公司名录表", stats.tableExists ? "corvane_registry" : "没有（请先用 corvane registry import 导入）"});
    if (stats.tableExists) {
        table.rows.push_back({"公司名称数", std::to_string(stats.names)});
        table.rows.push_back({"占用空间", megabytes(stats.tableBytes)});
        table.rows.push_back({"其中查重名用的字词", megabytes(stats.postingsBytes)});
    }
    table.rows.push_back({"索引", stats.indexState});
    invocation.printRows(table);
    return 0;
}

int runQuery(Invocation& invocation)
{
    if (invocation.arguments().size() != 2) return invocation.usageError("give one KEY to look for");
    const std::string key = duplicateQueryKey(invocation.arguments()[1]);
    if (key.empty()) return invocation.usageError("the KEY holds no character");
    std::size_t characters = 0;
    registration::forEachGbkCharacter(key, [&](const registration::GbkCharacter&, bool) { ++characters; });
    if (characters > kMaxDuplicateQueryCharacters) return invocation.usageError("the KEY is longer than 100 characters");
    std::string where = invocation.rawValue("--db");
    if (where.empty()) where = registryFileFromSettings(SettingsStore());
    if (where.empty()) return invocation.usageError("--db needs a registry file or postgresql://… (or the settings must name one)");

    std::unique_ptr<RegistryBackend> registry;
    if (isRegistryDatabaseAddress(where)) {
        auto database = std::make_unique<PostgresRegistry>(where);
        database->waitForFirstAttempt(std::chrono::seconds(10));
        registry = std::move(database);
    } else {
        RegistryLoadResult loaded = loadCompanyRegistry(where);
        if (!loaded.registry) return invocation.fail("公司名录文件未载入：" + loaded.error);
        registry = std::move(loaded.registry);
    }
    const RegistryLookup found = registry->lookup(key, CompanyRegistry::kMaxMatches);
    if (found.outcome != RegistryOutcome::Searched) {
        const std::string reason = found.outcome == RegistryOutcome::Failed ? "（原因：" + found.failure + "）" : "";
        return invocation.fail(registryLookupProblem(found) + reason);
    }
    RowTable table;
    table.columns = {"序号", "公司名称"};
    table.numeric = {true, false};
    for (std::size_t i = 0; i < found.names.size(); ++i) table.rows.push_back({std::to_string(i + 1), found.names[i]});
    invocation.printRows(table);
    if (found.names.empty()) invocation.note(std::string(kNoDuplicateFoundText));
    if (found.more)
        invocation.note("含“" + key + "”的名称不止" + std::to_string(found.names.size()) + "个，只列出前" +
                        std::to_string(found.names.size()) + "个");
    return 0;
}

int runRegistry(Invocation& invocation)
{
    const auto& arguments = invocation.rawArguments();
    if (arguments.empty()) return invocation.usageError("give import, stats or query");
    if (arguments[0] == "import") return runImport(invocation);
    if (arguments[0] == "stats") return runStats(invocation);
    if (arguments[0] == "query") return runQuery(invocation);
    return invocation.usageError("give import, stats or query");
}

const bool registered = registerCommand(
    {"registry",
     "corvane registry import FILE --to postgresql://… [--batch N] | stats [--db postgresql://…] | query [--db FILE|postgresql://…] [--format table|tsv|json] KEY",
     "load a company registry file into a PostgreSQL database (resumable), show what the database holds, or list the "
     "registered names that contain KEY (the duplicate-name query; first 200)",
     {"--to", "--db", "--batch"},
     {},
     runRegistry,
     {},
     {"--to", "--db"}});

}  // namespace
}  // namespace corvane::cli
