// corvane generate: one generation run, as the main window's Generate button makes it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "cli/CommandLine.h"
#include "cli/WholeNumber.h"
#include "cli/commands/GenerateFilterOptions.h"
#include "classics/ClassicSource.h"
#include "generation/AutoModes.h"
#include "generation/ClassicsMode.h"
#include "generation/CombinationMode.h"
#include "generation/FilterConditions.h"
#include "generation/GenerationTexts.h"
#include "generation/ResultListOrder.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "text/TextSlices.h"

namespace corvane::cli {
namespace {

// Questions go to the terminal (or --yes / --no); rows are kept for printing.
class CommandFrontEnd : public RunFrontEnd {
public:
    explicit CommandFrontEnd(Invocation& invocation) : m_invocation(invocation) {}
    bool ask(const std::string& question) override { return m_invocation.ask(question); }
    void rowAdded(CandidateName&& row) override { rows.push_back(std::move(row)); }

    std::vector<CandidateName> rows;

private:
    Invocation& m_invocation;
};

// --exclude may name several entries at once, parted by spaces or commas: one per line.
std::string splitExcludeOption(std::string_view text)
{
    std::string lines;
    forEachCharacter(text, [&](std::string_view character) {
        bool separator = character == " " || character == "," || character == "，" || character == "、" ||
                         character == "　" || character == ";" || character == "；";
        if (separator) lines.push_back('\n');
        else lines.append(character);
    });
    return lines;
}

// The column --sort names by its title (GBK), or -1; the hidden body column is no choice.
int sortColumn(const std::string& title)
{
    for (int column = 0; column < BodyColumn; ++column) {
        if (resultColumns()[static_cast<std::size_t>(column)].title == title) return column;
    }
    return -1;
}

// Best first, in the order the window's list takes when its header is clicked:
// numbers from high to low, texts by pinyin (编号 keeps the generation order);
// equal rows keep their order.
void sortRows(std::vector<CandidateName>& rows, int column)
{
    if (column == RowNumberColumn) return;
    ResultListOrder order;
    order.sortBy(rows, column, resultColumns()[static_cast<std::size_t>(column)].numeric);
    std::vector<CandidateName> shown;
    shown.reserve(rows.size());
    for (std::size_t k = 0; k < order.size(); ++k) shown.push_back(std::move(rows[order.rowAt(k)]));
    rows = std::move(shown);
}

constexpr std::string_view kSourceColumn = "出处";
constexpr std::string_view kLineColumn = "原句";
constexpr std::string_view kTakingColumn = "取字";

// --works 诗经,楚辞: the works a classics run draws from, parted by commas; the
// refusal names what is not a work.
std::string readWorksOption(std::string_view text, ClassicWorkSet& works)
{
    works.reset();
    std::string name;
    std::string unknown;
    auto finish = [&]() {
        if (name.empty()) return;
        if (auto work = classicWorkNamed(name)) works.set(static_cast<std::size_t>(*work));
        else unknown += (unknown.empty() ? "" : ", ") + name;
        name.clear();
    };
    forEachCharacter(text, [&](std::string_view character) {
        if (character == "," || character == "，" || character == "、" || character == " ") finish();
        else name.append(character);
    });
    finish();
    if (!unknown.empty()) return "--works: not a work: " + unknown + " (诗经 楚辞 论语 大学 中庸 孟子 唐诗 宋词)";
    if (works.none()) return "--works names no work (诗经 楚辞 论语 大学 中庸 孟子 唐诗 宋词)";
    return {};
}

int runGenerate(Invocation& invocation)
{
    if (!invocation.arguments().empty()) return invocation.usageError("unexpected argument");
    int sortBy = RowNumberColumn;
    if (invocation.flag("--sort")) {
        sortBy = sortColumn(invocation.value("--sort"));
        if (sortBy < 0) {
            return invocation.usageError(invocation.toTerminal("--sort takes a column title: 编号, 公司名, 简体笔画, 繁体字, 康熙笔画, 五行属性, 评分 or 推荐"));
        }
    }
    std::size_t top = SIZE_MAX;
    if (invocation.flag("--top")) {
        auto number = readWholeNumber(invocation.value("--top"), SIZE_MAX);
        if (!number) return invocation.usageError("--top must be a non-negative whole number (digits 0-9 only)");
        top = static_cast<std::size_t>(*number);
    }

    GenerationRequest request;
    const std::string mode = invocation.value("--mode", "auto1");
    if (mode == "auto1") request.mode = GenerationMode::AutoOne;
    else if (mode == "auto2") request.mode = GenerationMode::AutoTwo;
    else if (mode == "combination") request.mode = GenerationMode::Combination;
    else if (mode == "classics") request.mode = GenerationMode::Classics;
    else return invocation.usageError("--mode must be auto1, auto2, combination or classics");
    if (invocation.flag("--works")) {
        if (request.mode != GenerationMode::Classics) return invocation.usageError("--works goes with --mode classics");
        std::string works = readWorksOption(invocation.value("--works"), request.classicWorks);
        if (!works.empty()) return invocation.usageError(invocation.toTerminal(works));
    }

    const std::string length = invocation.value("--length", "2");
    if (length != "2" && length != "3" && length != "4") return invocation.usageError("--length must be 2, 3 or 4");
    request.nameLength = length[0] - '0';
    request.regionPrefix = invocation.value("--prefix", std::string(generation::kDefaultRegionPrefix));
    request.industrySuffix = invocation.value("--suffix", std::string(generation::kDefaultIndustrySuffix));
    for (const std::string& fixed : invocation.values("--fixed")) {
        // K=TEXT for box K; the window's fifth box is accepted and, as there, never read.
        if (fixed.size() < 2 || fixed[1] != '=' || fixed[0] < '1' || fixed[0] > '5')
            return invocation.usageError("--fixed takes K=TEXT with K from 1 to 5");
        if (fixed[0] != '5') request.fixedChars[static_cast<std::size_t>(fixed[0] - '1')] = fixed.substr(2);
    }
    // Longer than any real name part: a paste gone wrong, copied into every row.
    const std::pair<const char*, const std::string*> nameParts[] = {
        {"--prefix", &request.regionPrefix}, {"--suffix", &request.industrySuffix}, {"--fixed", &request.fixedChars[0]},
        {"--fixed", &request.fixedChars[1]}, {"--fixed", &request.fixedChars[2]},   {"--fixed", &request.fixedChars[3]}};
    for (const auto& [option, text] : nameParts) {
        if (namePartLength(*text) <= kMaxNamePartCharacters) continue;
        return invocation.usageError(std::string(option) + " holds " + std::to_string(namePartLength(*text)) +
                                     " characters; a name part takes at most " + std::to_string(kMaxNamePartCharacters));
    }

    std::array<std::string, 4> cleanedFixed;
    for (std::size_t k = 0; k < cleanedFixed.size(); ++k) cleanedFixed[k] = cleanFixedText(request.fixedChars[k]);
    const FilterOptions filter = readFilterOptions(invocation, request.nameLength, cleanedFixed);
    if (!filter.error.empty()) return invocation.usageError(invocation.toTerminal(filter.error));

    std::uint64_t seed = 0;
    if (!invocation.flag("--seed")) {
        seed = SeededRandom::freshSeed();
    } else if (auto number = readWholeNumber(invocation.value("--seed"), UINT64_MAX)) {
        seed = *number;
    } else {
        return invocation.usageError("--seed must be a non-negative whole number (digits 0-9 only)");
    }

    // The desktop program's data: the user's list, and the entries of --exclude for this run only.
    const SettingsStore settings;
    const std::string directory = settings.programDataDirectory();
    request.exclusions = readExclusionList(directory);
    for (const std::string& text : invocation.values("--exclude"))
        for (std::string& entry : parseExclusionText(splitExcludeOption(text)))
            request.exclusions.push_back(std::move(entry));

    std::vector<std::string> comboChars;
    if (request.mode == GenerationMode::Combination) {
        if (request.nameLength == 4) return invocation.fail(std::string(generation::kCombinationLengthMessage));
        // Without --chars the text is what the window would open with. The
        // archive is the window's: only --save-archive writes it, and only
        // characters that make a run.
        const std::string text =
            invocation.flag("--chars") ? invocation.value("--chars") : initialCombinationText(directory);
        CombinationConfirmation confirmation = checkCombination(text);
        if (!confirmation.refusal.empty()) return invocation.fail(confirmation.refusal);
        comboChars = std::move(confirmation.extraction.characters);
        if (comboChars.size() < static_cast<std::size_t>(request.nameLength)) {
            std::string found;
            for (const std::string& character : comboChars) found += character;
            return invocation.fail("corvane: combination needs at least " + std::to_string(request.nameLength) +
                                   " different Chinese characters for names of " +
                                   std::to_string(request.nameLength) + " characters; the text gives " +
                                   std::to_string(comboChars.size()) + (found.empty() ? "" : " (" + found + ")"));
        }
        if (invocation.flag("--save-archive") && !writeCombinationArchive(directory, comboChars))
            return invocation.fail("无法写入文件：" + utf8ToGbk(combinationArchivePath(directory)));
    }

    CommandFrontEnd frontEnd(invocation);
    SeededRandom random(seed);
    GenerationRun run(request, frontEnd, random);
    switch (request.mode) {
    case GenerationMode::AutoOne: runAutoOne(run); break;
    case GenerationMode::AutoTwo: runAutoTwo(run); break;
    case GenerationMode::Combination: runCombination(run, comboChars); break;
    case GenerationMode::Classics: runClassics(run); break;
    }

    if (filter.given) {
        // As the filter window hands its survivors to the rebuild: rows numbered anew.
        const std::string filtered = applyFilter(run.resultBodies, filter.settings);
        frontEnd.rows.clear();
        long rowNumber = 0;
        for (std::size_t start = 0; start < filtered.size();) {
            std::size_t end = filtered.find("\r\n", start);
            std::string body(std::string_view(filtered).substr(start, end - start));
            CandidateName row = buildCandidateName(run.frame, body, ++rowNumber);
            if (auto found = run.classicSources.find(body); found != run.classicSources.end()) row.setSource(found->second);
            frontEnd.rows.push_back(std::move(row));
            start = end + 2;
        }
    }

    sortRows(frontEnd.rows, sortBy);
    if (frontEnd.rows.size() > top) frontEnd.rows.erase(frontEnd.rows.begin() + static_cast<std::ptrdiff_t>(top), frontEnd.rows.end());

    RowTable table;
    for (const ResultColumnInfo& column : resultColumns()) {
        table.columns.emplace_back(column.title);
        table.numeric.push_back(column.numeric);
    }
    // A classics run also says where each body stands.
    const bool classics = request.mode == GenerationMode::Classics;
    if (classics) {
        for (std::string_view title : {kSourceColumn, kLineColumn, kTakingColumn}) {
            table.columns.emplace_back(title);
            table.numeric.push_back(false);
        }
    }
    table.rows.reserve(frontEnd.rows.size());
    for (const CandidateName& row : frontEnd.rows) {
        std::vector<std::string> cells;
        for (int column = 0; column < ResultColumnCount; ++column) cells.emplace_back(row.field(column));
        if (classics) {
            const ClassicLines& lines = ClassicLines::builtIn();
            if (row.source()) {
                cells.push_back(classicCitation(lines.line(row.source()->line)));
                cells.emplace_back(lines.line(row.source()->line).text);
                cells.emplace_back(takingText(*row.source()));
            } else {
                cells.resize(cells.size() + 3);
            }
        }
        table.rows.push_back(std::move(cells));
    }
    invocation.printRows(table);
    return 0;
}

std::vector<std::string> generateValueOptions()
{
    std::vector<std::string> options = {"--mode", "--length", "--prefix", "--suffix", "--fixed", "--chars", "--exclude", "--seed",
                                        "--works", "--sort", "--top"};
    options.insert(options.end(), filterValueOptions().begin(), filterValueOptions().end());
    return options;
}

const bool registered = registerCommand({
    "generate",
    "corvane generate [--mode auto1|auto2|combination|classics] [--works 诗经,楚辞,论语,大学,中庸,孟子,唐诗,宋词] "
    "[--length 2|3|4] [--prefix P] [--suffix S] "
    "[--fixed K=TEXT]... [--chars TEXT [--save-archive]] [--exclude TEXT]... [--seed N] [--sort COLUMN] [--top N] "
    "[--yes|--no] [--format table|tsv|json] "
    "[FILTER OPTIONS OF ONE PAGE: " + std::string(kFilterUsage) + "]",
    "Generates candidate company names as the Generate button does and prints the result list; "
    "--save-archive keeps the combination characters for the window, as its OK does. "
    "Prefix, suffix and fixed texts take at most 50 characters; --exclude adds entries to the exclusion list for one run. "
    "--sort orders the rows by a column (its title, e.g. 推荐: numbers best first, texts by pinyin), --top keeps the first N. "
    "--mode classics takes each body from a line of the classics (--works: which; all by default) and adds the columns "
    "出处, 原句 and 取字 (相连: the characters follow one another in the line; 隔字: not).",
    generateValueOptions(),
    {"--save-archive"},
    runGenerate,
    {"--chars"},
});

}  // namespace
}  // namespace corvane::cli
