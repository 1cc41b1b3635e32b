#pragma once
// The command-line tool's frame: commands register themselves with their
// options; the frame parses arguments (options may stand anywhere), reads them
// as UTF-8 (or GBK with --encoding gbk) into GBK, refusing text no name could
// hold, prints rows as table, tsv or json, and answers the questions the
// program would ask in a window.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace corvane::cli {

enum class OutputFormat { Table, Tsv, Json };

// Rows to print. Column names and cells are GBK; numeric columns print as bare
// JSON numbers when the cell is a number.
struct RowTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> numeric;  // per column; missing entries mean "text"
};

class Invocation {
public:
    Invocation(std::ostream& out, std::ostream& err, std::istream& in, bool inputIsTerminal);

    // Positional arguments, in GBK.
    const std::vector<std::string>& arguments() const { return m_arguments; }
    // The same exactly as typed: for file paths.
    const std::vector<std::string>& rawArguments() const { return m_rawArguments; }
    bool flag(const std::string& name) const;
    // The last value given for an option, in GBK, or `fallback`.
    std::string value(const std::string& name, const std::string& fallback = {}) const;
    // Every value given for a repeatable option, in GBK, in order.
    std::vector<std::string> values(const std::string& name) const;
    // The last value of an option exactly as typed: for file paths.
    std::string rawValue(const std::string& name, const std::string& fallback = {}) const;
    OutputFormat format() const { return m_format; }

    // A Yes/No question of the program: --yes / --no answer it; otherwise the
    // terminal is asked, and without a terminal the answer is No.
    bool ask(const std::string& gbkQuestion);
    // Output in GBK; converted to UTF-8 unless --encoding gbk was given.
    void print(const std::string& gbkText);
    void printLine(const std::string& gbkLine) { print(gbkLine + "\n"); }
    void printRows(const RowTable& table);
    // A text of LF-ended lines (a report); with --format json an array of its lines.
    void printText(const std::string& gbkText);
    // A message the program would show in a box, printed as it stands to
    // stderr; returns the exit status 1 for the caller to return.
    int fail(const std::string& gbkMessage);
    // A remark beside the output (GBK), to stderr.
    void note(const std::string& gbkText);
    // A usage error (exit status 2), followed by the command's usage line. The
    // message is terminal text: ASCII, the user's own typing as it came, or GBK
    // passed through toTerminal.
    int usageError(const std::string& message);
    // GBK text in the output encoding: UTF-8 unless --encoding gbk was given.
    std::string toTerminal(const std::string& gbk) const;

private:
    friend int runCommandLine(const std::vector<std::string>&, std::ostream&, std::ostream&, std::istream&, bool);

    std::ostream& m_out;
    std::ostream& m_err;
    std::istream& m_in;
    bool m_inputIsTerminal;
    std::vector<std::string> m_arguments;
    std::vector<std::string> m_rawArguments;
    std::map<std::string, std::vector<std::string>> m_options;
    std::map<std::string, std::string> m_rawOptions;
    OutputFormat m_format = OutputFormat::Table;
    bool m_gbkOutput = false;  // --encoding gbk: output and arguments are GBK
    const struct CommandDefinition* m_command = nullptr;
};

struct CommandDefinition {
    std::string name;
    // GBK like every text of the program (printed through the output encoding).
    std::string usage;    // one line: "corvane chars [--format table|tsv|json] TEXT"
    std::string summary;
    std::vector<std::string> valueOptions;  // e.g. "--length"; repeatable ones may be given again
    std::vector<std::string> flagOptions;   // e.g. "--bare"
    int (*run)(Invocation&) = nullptr;
    // Value options whose text may hold line breaks and tabs (a pasted list).
    std::vector<std::string> multiLineOptions = {};
    // Value options naming a file: taken byte for byte, never refused for their encoding.
    std::vector<std::string> pathOptions = {};
};

// Called from a static initialiser in each command's file.
bool registerCommand(const CommandDefinition& command);

// Runs the tool on UTF-8 arguments (without the program name); returns the exit status.
int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   std::istream& in, bool inputIsTerminal);

// Text helpers for commands.
std::string formatRows(const RowTable& table, OutputFormat format);  // GBK
std::string jsonEscape(const std::string& gbk);                       // GBK, character-aligned

}  // namespace corvane::cli
