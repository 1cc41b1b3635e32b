#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/CommandLine.h"

int main(int argc, char* argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return corvane::cli::runCommandLine(arguments, std::cout, std::cerr, std::cin, isatty(STDIN_FILENO) != 0);
}
