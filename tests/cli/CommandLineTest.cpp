#include <gtest/gtest.h>

#include "cli/ArgumentText.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"
#include "support/CliRunner.h"
#include "support/JsonParser.h"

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
    // --encoding gbk prints GBK bytes (and reads them).
    EXPECT_EQ(runCli({"test-echo", "--encoding", "gbk", "--no", "\xC3\xF7"}).out, "args \xC3\xF7\nno\n");
}

namespace {

// A JSON document printed by the tool, read by a strict parser; the failure names the fault.
::testing::AssertionResult parsesAsJson(const std::string& text)
{
    try {
        corvane::testing::parseJson(text);
        return ::testing::AssertionSuccess();
    } catch (const corvane::testing::JsonError& error) {
        return ::testing::AssertionFailure() << error.what() << " in: " << text.substr(0, 400);
    }
}

}  // namespace

TEST(CommandLine, JsonEscapesEveryControlCharacterEvenAfterAStrayLeadByte)
{
    // Cells as a byte walk can cut them: a lead byte before a control, a quote
    // or a backslash that is no GBK trail, controls of every code.
    std::vector<std::string> cells = {"a\xC3\xF7\x01", "\xF7\x01", "\xF7\x1F", "\x81\"", "\xA2\x5C", "\xFF\x5C",
                                      "\x80", "\xC3", "\x7F\x0B\x0C\x1B", "\x95\x5C"};
    for (int byte = 0; byte < 0x20; ++byte) cells.push_back(std::string(1, static_cast<char>(byte)));
    RowTable table;
    table.columns = {"\xD7\xD6\x01"};
    for (const std::string& cell : cells) table.rows.push_back({cell});
    std::string json = corvane::gbkToUtf8(formatRows(table, OutputFormat::Json));
    ASSERT_TRUE(parsesAsJson(json));
    const auto rows = corvane::testing::parseJson(json).array();
    ASSERT_EQ(rows.size(), cells.size());
    EXPECT_EQ(rows[0].object()[0].first, "字\x01");
    EXPECT_EQ(rows[0].object()[0].second.string(), "a明\x01");
    EXPECT_EQ(rows[9].object()[0].second.string(), corvane::gbkToUtf8("\x95\x5C"));
    for (int byte = 0; byte < 0x20; ++byte)
        EXPECT_EQ(rows[10 + byte].object()[0].second.string(), std::string(1, static_cast<char>(byte)));

    // A numeric column only prints JSON numbers; anything else stays a string.
    RowTable numbers;
    numbers.columns = {"n"};
    numbers.numeric = {true};
    numbers.rows = {{"007"}, {"-"}, {"-0"}, {"12"}, {""}};
    std::string printed = formatRows(numbers, OutputFormat::Json);
    ASSERT_TRUE(parsesAsJson(printed));
    EXPECT_EQ(printed, "[\n  {\"n\": \"007\"},\n  {\"n\": \"-\"},\n  {\"n\": -0},\n  {\"n\": 12},\n  {\"n\": \"\"}\n]\n");
}

TEST(CommandLine, EveryJsonOutputParses)
{
    corvane::testing::TemporaryHome home;
    const std::vector<std::vector<std::string>> invocations = {
        {"chars", "a明星 ‘美’\\\"x"},
        {"chars", "abc"},
        {"chars", ""},
        {"evaluate", "上海", "明\"星\\", "科技有限公司"},
        {"evaluate", "--bare", "Ming 明-星"},
        {"evaluate", "--bare", "abc"},
        {"generate", "--seed", "3", "--length", "4", "--prefix", "苏\"州", "--suffix", "\\公司"},
        {"generate", "--mode", "auto2", "--seed", "3"},
        {"generate", "--mode", "combination", "--chars", "美达易‘"},
        {"chart", "2008", "9", "10", "15"},
        {"balance", "天", "地", "2008", "9", "10", "15"},
        {"test-echo", "--no", "\"\\"},
    };
    for (std::vector<std::string> arguments : invocations) {
        arguments.push_back("--format=json");
        auto result = runCli(arguments);
        EXPECT_EQ(result.status, 0) << arguments[0] << ": " << result.err;
        if (arguments[0] != "test-echo") {
            EXPECT_TRUE(parsesAsJson(result.out)) << arguments[0] << " " << arguments[1];
        }
    }
    const auto chart = corvane::testing::parseJson(runCli({"chart", "2008", "9", "10", "15", "--format", "json"}).out);
    EXPECT_EQ(chart.array()[1].string(), "农历：戊子年八月十一日申时");
}

TEST(CommandLine, RefusesArgumentTextNoNameCanHold)
{
    struct Case {
        std::string typed;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"明\t星", "argument 2 \"明\\t星\" holds the control character 0x09, a tab"},
        {"a明\x01", "holds the control character 0x01"},
        {"明\n", "holds the control character 0x0a, a line break"},
        {"\x7F", "holds the control character 0x7f"},
        {"a\xC2\x85", "holds the control character U+0085"},
        {"明\xFF星", "argument 2 \"明\\xff星\" is not valid UTF-8 (byte 0xff at byte 4)"},
        {"\xC0\xAF", "is not valid UTF-8 (byte 0xc0 at byte 1)"},  // overlong "/"
        {"\xED\xA0\x80", "is not valid UTF-8"},                      // a surrogate
        {"明\xE6\x98", "is not valid UTF-8 (byte 0xe6 at byte 4)"},  // cut short
        {"\x98", "is not valid UTF-8"},
        {"明😀", "holds the character 😀 (U+1F600), which GBK cannot hold"},
    };
    for (const Case& c : cases) {
        auto result = runCli({"test-echo", "--no", "甲", c.typed});
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Option values are read the same way, and the command never runs.
    auto option = runCli({"test-echo", "--fixed", "1=\x01"});
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find("the value of --fixed \"1=\\x01\" holds the control character 0x01"), std::string::npos)
        << option.err;
    EXPECT_EQ(runCli({"test-echo", "--no", "?"}).out, "args ?\nno\n") << "a typed question mark is no lost character";
}

TEST(CommandLine, GbkEncodingReadsArgumentsAsGbkToo)
{
    auto gbk = runCli({"test-echo", "--encoding", "gbk", "--no", "\xC3\xF7\xD0\xC7", "--fixed", "1=\xC3\xF7"});
    EXPECT_EQ(gbk.status, 0) << gbk.err;
    EXPECT_EQ(gbk.out, "args \xC3\xF7\xD0\xC7 fixed=1=\xC3\xF7\nno\n");
    // The same bytes read as UTF-8 are refused, not turned into "?".
    EXPECT_EQ(runCli({"test-echo", "--no", "\xC3\xF7"}).status, 2);
    for (const std::string& bad : {std::string("\x80"), std::string("\xC3"), std::string("\xC3\x30"),
                                   std::string("\xFF\xA1"), std::string("\xC3\xF7\x09")}) {
        auto refused = runCli({"test-echo", "--encoding=gbk", "--no", bad});
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_NE(runCli({"test-echo", "--encoding=gbk", "\xC3\x30"}).err.find("is not valid GBK (byte 0xc3 at byte 1)"),
              std::string::npos);
    // The evaluation rates the GBK name as it rates the UTF-8 one.
    EXPECT_EQ(corvane::utf8ToGbk(runCli({"evaluate", "--bare", "--format", "tsv", "明星"}).out),
              runCli({"evaluate", "--bare", "--format", "tsv", "--encoding", "gbk", "\xC3\xF7\xD0\xC7"}).out);
}

TEST(CommandLine, GbkEncodingTakesEveryGbkCharacter)
{
    // C2 40 .. C2 9F are hanzi in GBK (耮 is C2 67, 聞 C2 84), not the C1
    // controls the same bytes are in UTF-8.
    std::string refused, shownOtherwise;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!corvane::isGbkPair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))) continue;
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            ArgumentText text = readArgumentText(character, ArgumentEncoding::Gbk, false);
            if (!text.problem.empty() || text.gbk != character) refused += corvane::gbkToUtf8(character);
            if (showArgument(character, ArgumentEncoding::Gbk) != character) shownOtherwise += corvane::gbkToUtf8(character);
        }
    }
    EXPECT_EQ(refused, "");
    EXPECT_EQ(shownOtherwise, "");

    auto echoed = runCli({"test-echo", "--encoding", "gbk", "--no", "\xC2\x67\xC2\x84", "--fixed", "1=\xC2\x84"});
    EXPECT_EQ(echoed.status, 0) << echoed.err;
    EXPECT_EQ(echoed.out, "args \xC2\x67\xC2\x84 fixed=1=\xC2\x84\nno\n");
    // Typed as UTF-8, C2 84 is still the control U+0084; and a GBK pair
    // the decoder does not know is shown by its bytes.
    EXPECT_NE(runCli({"test-echo", "\xC2\x84"}).err.find("holds the control character U+0084"), std::string::npos);
    EXPECT_EQ(showArgument("\xA1\x40\xC3\xF7", ArgumentEncoding::Gbk), "\\xa1\\x40\xC3\xF7");
}

namespace {

// Strict decoding: text that survives the way to the other encoding and back unchanged.
bool isStrictUtf8(const std::string& text) { return corvane::gbkToUtf8(corvane::utf8ToGbk(text)) == text && text.find("\xEF\xBF\xBD") == std::string::npos; }
bool isStrictGbk(const std::string& text) { return corvane::isValidGbk(text) && corvane::utf8ToGbk(corvane::gbkToUtf8(text)) == text; }

}  // namespace

TEST(CommandLine, PrintsEveryHelpAndUsageTextInTheOutputEncoding)
{
    std::vector<std::vector<std::string>> invocations = {
        {"--help"}, {"help"}, {}, {"no-such-command"}, {"--version"},
        {"generate", "--filter-required", "x"},  // a message naming 金木水火土
        {"generate", "--filter-range", "1=a-b"},
    };
    // Every command: its help, and a usage error that ends in its usage line.
    const std::string help = runCli({"--help"}).out;
    for (std::size_t line = help.find("\n  corvane "); line != std::string::npos; line = help.find("\n  corvane ", line + 1)) {
        const std::size_t name = line + 11;
        const std::string command = help.substr(name, help.find_first_of(" \n", name) - name);
        invocations.push_back({command, "--help"});
        invocations.push_back({command, "--no-such-option"});
    }
    ASSERT_GT(invocations.size(), 20u) << help;

    for (const std::vector<std::string>& arguments : invocations) {
        std::string shown;
        for (const std::string& argument : arguments) shown += argument + " ";
        SCOPED_TRACE(shown);
        auto utf8 = runCli(arguments);
        std::vector<std::string> gbkArguments = arguments;
        gbkArguments.insert(gbkArguments.end(), {"--encoding", "gbk"});
        auto gbk = runCli(gbkArguments);
        EXPECT_FALSE(utf8.out.empty() && utf8.err.empty());
        EXPECT_TRUE(isStrictUtf8(utf8.out)) << utf8.out;
        EXPECT_TRUE(isStrictUtf8(utf8.err)) << utf8.err;
        EXPECT_TRUE(isStrictGbk(gbk.out)) << corvane::gbkToUtf8(gbk.out);
        EXPECT_TRUE(isStrictGbk(gbk.err)) << corvane::gbkToUtf8(gbk.err);
        EXPECT_EQ(corvane::gbkToUtf8(gbk.out), utf8.out);
        EXPECT_EQ(corvane::gbkToUtf8(gbk.err), utf8.err);
        EXPECT_EQ(gbk.status, utf8.status);
    }
    EXPECT_NE(runCli({"chart", "--help"}).out.find("四柱八字"), std::string::npos);
    EXPECT_NE(runCli({"balance", "--help"}).out.find("公司五行平衡取名法"), std::string::npos);
    EXPECT_NE(runCli({"generate", "--filter-required", "x"}).err.find("金木水火土"), std::string::npos);
}

TEST(CommandLine, ReadsEveryNumberStrictly)
{
    corvane::testing::TemporaryHome home;
    const std::vector<std::string> badNumbers = {" 1990", "1990 ", "19 90", "１９９０", "+1990", "-1990", "1990.0",
                                                 "0x7C6", "", "99999999999999999999999"};
    for (const std::string& bad : badNumbers) {
        SCOPED_TRACE("\"" + bad + "\"");
        const std::vector<std::vector<std::string>> invocations = {
            {"chart", bad, "5", "17", "8"},
            {"chart", "1990", bad, "17", "8"},
            {"chart", "1990", "5", bad, "8"},
            {"chart", "1990", "5", "17", bad},
            {"balance", "王", "明", bad, "5", "17", "8"},
            {"balance", "王", "明", "1990", "5", "17", bad},
            {"generate", "--seed", bad},
            {"generate", "--filter-total", bad + "-20"},
            {"generate", "--filter-range", "1=10-" + bad},
            {"serve", "--port", bad},
        };
        for (const std::vector<std::string>& arguments : invocations) {
            auto result = runCli(arguments);
            EXPECT_EQ(result.status, 2) << arguments[0] << ": " << result.out << result.err;
            EXPECT_EQ(result.out, "") << arguments[0];
            EXPECT_EQ(result.err.rfind("corvane: ", 0), 0u) << result.err;
        }
    }
    EXPECT_NE(runCli({"chart", " 1990", "5", "17", "8"}).err.find("YEAR \" 1990\" is not a whole number"),
              std::string::npos);
    EXPECT_NE(runCli({"chart", "1990", "5", "17", "８"}).err.find("HOUR \"８\" is not a whole number"), std::string::npos);
    // The plain numbers still pass, leading zeros included.
    EXPECT_EQ(runCli({"chart", "1990", "05", "17", "8"}).status, 0);
    EXPECT_EQ(runCli({"generate", "--seed", "18446744073709551615", "--filter-total", "0-99"}).status, 0);
}
