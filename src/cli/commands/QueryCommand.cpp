// corvane query: the character attribute query, one page's output for a text.

#include "cli/CommandLine.h"
#include "tools/CharacterQuery.h"

namespace corvane::cli {
namespace {

int runQuery(Invocation& invocation)
{
    if (invocation.arguments().size() != 1) return invocation.usageError("give one TEXT");
    const std::optional<QueryKind> kind = queryKindNamed(invocation.value("--kind"));
    if (!kind) return invocation.usageError("--kind must be element, simplified, kangxi or pinyin");
    const QueryResult result = queryCharacters(invocation.arguments()[0], *kind);
    if (!result.message.empty()) return invocation.fail(result.message);
    invocation.printLine(result.output);
    return 0;
}

const bool registered = registerCommand({
    "query",
    "corvane query --kind element|simplified|kangxi|pinyin TEXT",
    "One attribute of every character of TEXT (at most 100 characters), as the character query shows it",
    {"--kind"},
    {},
    runQuery,
});

}  // namespace
}  // namespace corvane::cli
