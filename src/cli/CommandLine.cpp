#include "cli/CommandLine.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "cli/ArgumentText.h"
#include "platform/GbkConversion.h"
#include "shell/ProductInfo.h"
#include "text/MessageTitles.h"

namespace corvane::cli {
namespace {

const std::vector<std::string> kGlobalValueOptions = {"--format", "--encoding"};
const std::vector<std::string> kGlobalFlagOptions = {"--yes", "--no", "--help", "--version"};

std::vector<CommandDefinition>& commands()
{
    static std::vector<CommandDefinition> registered;
    return registered;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool takesValueAnywhere(const std::string& option)
{
    if (contains(kGlobalValueOptions, option)) return true;
    for (const CommandDefinition& command : commands())
        if (contains(command.valueOptions, option)) return true;
    return false;
}

const CommandDefinition* findCommand(const std::string& name)
{
    for (const CommandDefinition& command : commands())
        if (command.name == name) return &command;
    return nullptr;
}

// GBK, as the usage lines and summaries are.
std::string helpText()
{
    std::string text = std::string(ProductTitle) + " - company name generator and rater\n\nUsage:\n";
    std::vector<CommandDefinition> sorted = commands();
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const CommandDefinition& command : sorted) text += "  " + command.usage + "\n      " + command.summary + "\n";
    text +=
        "\nOptions for every command: --format table|tsv|json, --encoding utf8|gbk,\n"
        "--yes / --no (answer the program's questions), --version, --help.\n";
    return text;
}

// Display width of a GBK text: a double-byte character takes two columns.
std::size_t displayWidth(const std::string& gbk) { return gbk.size(); }

// A whole number as JSON writes it: an optional minus, no leading zeros.
bool isNumber(const std::string& text)
{
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    if (text[start] == '0' && text.size() > start + 1) return false;
    return std::all_of(text.begin() + static_cast<long>(start), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool registerCommand(const CommandDefinition& command)
{
    commands().push_back(command);
    return true;
}

std::string jsonEscape(const std::string& gbk)
{
    std::string escaped;
    auto escapeByte = [&escaped](unsigned char byte) {
        switch (byte) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            if (byte < 0x20) {
                static const char* hex = "0123456789abcdef";
                escaped += "\\u00";
                escaped += hex[byte >> 4];
                escaped += hex[byte & 15];
            } else {
                escaped += static_cast<char>(byte);
            }
        }
    };
    // Whole GBK characters pass; any other byte of 0x80 or above is written as
    // U+FFFD (what the UTF-8 output would show) so that it can never join the
    // next byte, say a backslash, into a character and break the string.
    for (std::size_t i = 0; i < gbk.size();) {
        unsigned char byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 0x80) {
            escapeByte(byte);
            ++i;
        } else if (i + 1 < gbk.size() && isGbkPair(byte, static_cast<unsigned char>(gbk[i + 1]))) {
            escaped.append(gbk, i, 2);
            i += 2;
        } else {
            escaped += "\\ufffd";
            ++i;
        }
    }
    return escaped;
}

std::string formatRows(const RowTable& table, OutputFormat format)
{
    std::string out;
    auto cell = [](const std::vector<std::string>& row, std::size_t column) {
        return column < row.size() ? row[column] : std::string();
    };
    if (format == OutputFormat::Tsv) {
        for (std::size_t c = 0; c < table.columns.size(); ++c) out += (c ? "\t" : "") + table.columns[c];
        out += "\n";
        for (const auto& row : table.rows) {
            for (std::size_t c = 0; c < table.columns.size(); ++c) out += (c ? "\t" : "") + cell(row, c);
            out += "\n";
        }
    } else if (format == OutputFormat::Json) {
        out += "[";
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            out += r ? ",\n  {" : "\n  {";
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                std::string value = cell(table.rows[r], c);
                bool numeric = c < table.numeric.size() && table.numeric[c] && isNumber(value);
                out += (c ? ", \"" : "\"") + jsonEscape(table.columns[c]) + "\": ";
                out += numeric ? value : "\"" + jsonEscape(value) + "\"";
            }
            out += "}";
        }
        out += table.rows.empty() ? "]\n" : "\n]\n";
    } else {
        std::vector<std::size_t> widths(table.columns.size());
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            widths[c] = displayWidth(table.columns[c]);
            for (const auto& row : table.rows) widths[c] = std::max(widths[c], displayWidth(cell(row, c)));
        }
        auto line = [&](const std::vector<std::string>& row) {
            std::string text;
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                std::string value = cell(row, c);
                text += value;
                if (c + 1 < table.columns.size()) text += std::string(widths[c] - displayWidth(value) + 2, ' ');
            }
            while (!text.empty() && text.back() == ' ') text.pop_back();
            return text + "\n";
        };
        out += line(table.columns);
        for (const auto& row : table.rows) out += line(row);
    }
    return out;
}

Invocation::Invocation(std::ostream& out, std::ostream& err, std::istream& in, bool inputIsTerminal)
    : m_out(out), m_err(err), m_in(in), m_inputIsTerminal(inputIsTerminal)
{
}

bool Invocation::flag(const std::string& name) const { return m_options.count(name) != 0; }

std::string Invocation::value(const std::string& name, const std::string& fallback) const
{
    auto found = m_options.find(name);
    return found == m_options.end() || found->second.empty() ? fallback : found->second.back();
}

std::vector<std::string> Invocation::values(const std::string& name) const
{
    auto found = m_options.find(name);
    return found == m_options.end() ? std::vector<std::string>() : found->second;
}

std::string Invocation::rawValue(const std::string& name, const std::string& fallback) const
{
    auto found = m_rawOptions.find(name);
    return found == m_rawOptions.end() ? fallback : found->second;
}

std::string Invocation::toTerminal(const std::string& gbk) const { return m_gbkOutput ? gbk : gbkToUtf8(gbk); }

void Invocation::print(const std::string& gbkText) { m_out << toTerminal(gbkText) << std::flush; }

void Invocation::printRows(const RowTable& table) { print(formatRows(table, m_format)); }

void Invocation::printText(const std::string& gbkText)
{
    if (m_format != OutputFormat::Json) {
        print(gbkText);
        return;
    }
    std::string json = "[";
    std::size_t start = 0;
    while (start < gbkText.size()) {
        std::size_t end = gbkText.find('\n', start);
        if (end == std::string::npos) end = gbkText.size();
        json += (start ? ",\n  \"" : "\n  \"") + jsonEscape(gbkText.substr(start, end - start)) + "\"";
        start = end + 1;
    }
    print(json + (json.size() > 1 ? "\n]\n" : "]\n"));
}

int Invocation::fail(const std::string& gbkMessage)
{
    m_out << std::flush;
    m_err << toTerminal(gbkMessage) << "\n" << std::flush;
    return 1;
}

void Invocation::note(const std::string& gbkText)
{
    m_out << std::flush;
    m_err << toTerminal(gbkText) << "\n" << std::flush;
}

int Invocation::usageError(const std::string& message)
{
    m_out << std::flush;
    m_err << "corvane: " << message << "\n";
    if (m_command) m_err << "usage: " << toTerminal(m_command->usage) << "\n";
    m_err << std::flush;
    return 2;
}

bool Invocation::ask(const std::string& gbkQuestion)
{
    // 询问 / 是 / 否
    const std::string title(QuestionTitle), yes = "是", no = "否";
    if (flag("--yes") || flag("--no")) {
        bool answer = flag("--yes");
        m_err << toTerminal(title + ": " + gbkQuestion + " -> " + (answer ? yes : no)) << "\n";
        return answer;
    }
    if (!m_inputIsTerminal) {
        m_err << toTerminal(title + ": " + gbkQuestion + " -> " + no) << "\n";
        return false;
    }
    m_err << toTerminal(title + ": " + gbkQuestion) << " [y/N] " << std::flush;
    std::string reply;
    std::getline(m_in, reply);
    return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
}

int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, std::istream& in,
                   bool inputIsTerminal)
{
    Invocation invocation(out, err, in, inputIsTerminal);

    // The output encoding first: every message below, even about an unknown
    // command, is printed in it. A value other than utf8 or gbk is refused
    // further down, after the command and its options are known.
    std::string encoding = "utf8";
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
        if (arguments[i].rfind("--encoding=", 0) == 0) encoding = arguments[i].substr(11);
        else if (arguments[i] == "--encoding" && i + 1 < arguments.size()) encoding = arguments[++i];
        else if (arguments[i].rfind("--", 0) == 0 && arguments[i].find('=') == std::string::npos &&
                 takesValueAnywhere(arguments[i]))
            ++i;
    }
    invocation.m_gbkOutput = encoding == "gbk";
    const ArgumentEncoding typedIn = invocation.m_gbkOutput ? ArgumentEncoding::Gbk : ArgumentEncoding::Utf8;

    // The command is the first argument that is neither an option nor an option's value.
    std::string commandName;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            if (i + 1 < arguments.size()) commandName = arguments[i + 1];
            break;
        }
        if (argument.rfind("--", 0) == 0) {
            if (argument.find('=') == std::string::npos && takesValueAnywhere(argument)) ++i;
            continue;
        }
        commandName = argument;
        break;
    }
    const CommandDefinition* command = commandName.empty() ? nullptr : findCommand(commandName);
    if (!commandName.empty() && !command && commandName != "help") {
        err << "corvane: unknown command '" << showArgument(commandName, typedIn) << "'\n"
            << invocation.toTerminal(helpText());
        return 2;
    }
    invocation.m_command = command;

    // Arguments and option values are gathered as typed, then read once the encoding is known.
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> typedValues;
    bool commandSeen = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.rfind("--", 0) != 0 || argument == "-") {
            if (!commandSeen && argument == commandName) {
                commandSeen = true;
                continue;
            }
            positional.push_back(argument);
            continue;
        }
        std::string name = argument, value;
        bool hasValue = false;
        if (std::size_t equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        bool isValueOption = contains(kGlobalValueOptions, name) || (command && contains(command->valueOptions, name));
        bool isFlagOption = contains(kGlobalFlagOptions, name) || (command && contains(command->flagOptions, name));
        if (isValueOption) {
            if (!hasValue) {
                if (i + 1 >= arguments.size()) return invocation.usageError("option " + name + " needs a value");
                value = arguments[++i];
            }
            typedValues.emplace_back(name, value);
        } else if (isFlagOption && !hasValue) {
            invocation.m_options[name];
        } else {
            return invocation.usageError("unknown option " + showArgument(argument, typedIn));
        }
    }

    if (encoding != "gbk" && encoding != "utf8" && encoding != "utf-8")
        return invocation.usageError("--encoding must be utf8 or gbk");

    for (std::size_t index = 0; index < positional.size(); ++index) {
        ArgumentText text = readArgumentText(positional[index], typedIn, false);
        if (!text.problem.empty())
            return invocation.usageError("argument " + std::to_string(index + 1) + " \"" +
                                         showArgument(positional[index], typedIn) + "\" " + text.problem);
        invocation.m_arguments.push_back(std::move(text.gbk));
        invocation.m_rawArguments.push_back(positional[index]);
    }
    for (const auto& [name, value] : typedValues) {
        invocation.m_rawOptions[name] = value;
        if (command && contains(command->pathOptions, name)) {
            invocation.m_options[name].push_back(invocation.m_gbkOutput ? value : utf8ToGbk(value));
            continue;
        }
        bool multiLine = command && contains(command->multiLineOptions, name);
        ArgumentText text = readArgumentText(value, typedIn, multiLine);
        if (!text.problem.empty())
            return invocation.usageError("the value of " + name + " \"" + showArgument(value, typedIn) + "\" " +
                                         text.problem);
        invocation.m_options[name].push_back(std::move(text.gbk));
    }

    if (invocation.flag("--yes") && invocation.flag("--no")) return invocation.usageError("--yes and --no exclude each other");
    std::string format = invocation.value("--format", "table");
    if (format == "table") invocation.m_format = OutputFormat::Table;
    else if (format == "tsv") invocation.m_format = OutputFormat::Tsv;
    else if (format == "json") invocation.m_format = OutputFormat::Json;
    else return invocation.usageError("--format must be table, tsv or json");
    if (invocation.flag("--version") && !command) {
        invocation.printLine(std::string(ProductTitle));
        return 0;
    }
    if (!command || invocation.flag("--help")) {
        const bool asked = command || commandName == "help" || invocation.flag("--help");
        (asked ? out : err) << invocation.toTerminal(command ? "usage: " + command->usage + "\n" + command->summary + "\n"
                                                             : helpText())
                            << std::flush;
        return asked ? 0 : 2;
    }
    return command->run(invocation);
}

}  // namespace corvane::cli
