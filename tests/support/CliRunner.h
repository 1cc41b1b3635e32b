#pragma once
// Runs the command-line tool in-process and captures what it prints.

#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace corvane::testing {

struct CliResult {
    int status = 0;
    std::string out;  // as printed (UTF-8 unless --encoding gbk)
    std::string err;
};

inline CliResult runCli(const std::vector<std::string>& arguments, const std::string& input = {},
                        bool inputIsTerminal = false)
{
    std::ostringstream out, err;
    std::istringstream in(input);
    CliResult result;
    result.status = cli::runCommandLine(arguments, out, err, in, inputIsTerminal);
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace corvane::testing
