#include <gtest/gtest.h>

#include "support/CliRunner.h"

using corvane::testing::runCli;
using namespace corvane::cli;

TEST(CommandLine, PrintsVersionAndRejectsUnknownInput)
{
    auto version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Corvane v19.6\n");
    EXPECT_EQ(runCli({"no-such-command"}).status, 2);
    EXPECT_EQ(runCli({"--format", "xml", "--version"}).status, 2);
    EXPECT_EQ(runCli({}).status, 2);
    EXPECT_EQ(runCli({"--help"}).status, 0);
}

TEST(CommandLine, FormatsRowsAsTableTsvAndJson)
{
    RowTable table;
    table.columns = {"\xD7\xD6", "n"};  // 字
    table.rows = {{"\xC3\xF7", "8"}, {"a\"\\", "x"}};
    table.numeric = {false, true};
    EXPECT_EQ(formatRows(table, OutputFormat::Tsv), "\xD7\xD6\tn\n\xC3\xF7\t8\na\"\\\tx\n");
    EXPECT_EQ(formatRows(table, OutputFormat::Json),
              "[\n  {\"\xD7\xD6\": \"\xC3\xF7\", \"n\": 8},\n  {\"\xD7\xD6\": \"a\\\"\\\\\", \"n\": \"x\"}\n]\n");
    EXPECT_EQ(formatRows(table, OutputFormat::Table), "\xD7\xD6   n\n\xC3\xF7   8\na\"\\  x\n");
    // A GBK character whose trail byte is a backslash (0x5C) is not escaped.
    EXPECT_EQ(jsonEscape("\x95\x5C"), "\x95\x5C");
}

namespace {

// A command of the tests only: prints its arguments, options and the answer to one question.
int runEcho(Invocation& invocation)
{
    std::string line = "args";
    for (const auto& argument : invocation.arguments()) line += " " + argument;
    line += invocation.flag("--bare") ? " bare" : "";
    for (const auto& value : invocation.values("--fixed")) line += " fixed=" + value;
    invocation.printLine(line);
    invocation.printLine(invocation.ask("\xCA\xC7\xB7\xF1?") ? "yes" : "no");
    return 0;
}

const bool kEchoRegistered =
    registerCommand({"test-echo", "corvane test-echo [--bare] [--fixed K=TEXT]... ARGS", "test echo", {"--fixed"}, {"--bare"}, runEcho});

}  // namespace

TEST(CommandLine, OptionsMayStandAnywhere)
{
    ASSERT_TRUE(kEchoRegistered);
    auto before = runCli({"--bare", "--fixed", "1=明", "test-echo", "甲", "--fixed=2=星", "乙", "--yes"});
    EXPECT_EQ(before.status, 0);
    EXPECT_EQ(before.out, "args 甲 乙 bare fixed=1=明 fixed=2=星\nyes\n");
    EXPECT_EQ(runCli({"test-echo", "--unknown"}).status, 2);
    EXPECT_EQ(runCli({"test-echo", "--fixed"}).status, 2);
    EXPECT_EQ(runCli({"test-echo", "--yes", "--no"}).status, 2);
}

TEST(CommandLine, QuestionsAreAnsweredByFlagsTerminalOrNo)
{
    EXPECT_EQ(runCli({"test-echo", "--no"}).out, "args\nno\n");
    EXPECT_EQ(runCli({"test-echo"}, "y\n", false).out, "args\nno\n");  // no terminal: No
    EXPECT_EQ(runCli({"test-echo"}, "y\n", true).out, "args\nyes\n");
    EXPECT_EQ(runCli({"test-echo"}, "\n", true).out, "args\nno\n");
    // --encoding gbk prints GBK bytes.
    EXPECT_EQ(runCli({"test-echo", "--encoding", "gbk", "--no", "明"}).out, "args \xC3\xF7\nno\n");
}
