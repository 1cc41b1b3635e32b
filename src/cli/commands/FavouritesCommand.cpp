// corvane favourites: the favourites list of a region prefix and industry suffix,
// as the name viewer and the favourites window keep it.

#include "cli/CommandLine.h"
#include "generation/GenerationTexts.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "text/ControlCharacters.h"
#include "tools/FavouritesList.h"
#include "tools/ToolTexts.h"

namespace corvane::cli {
namespace {

// Without --prefix / --suffix the list is the one of the main window's last inputs.
FavouritesList listOf(Invocation& invocation)
{
    const SettingsStore settings;
    const std::string prefix =
        invocation.flag("--prefix")
            ? invocation.value("--prefix")
            : settings.value(SettingsSection, settingKeys::RegionName, generation::kDefaultRegionPrefix);
    const std::string suffix =
        invocation.flag("--suffix")
            ? invocation.value("--suffix")
            : settings.value(SettingsSection, settingKeys::IndustryName, generation::kDefaultIndustrySuffix);
    return FavouritesList(settings.programDataDirectory(), suffix, prefix);
}

int runFavourites(Invocation& invocation)
{
    const auto& arguments = invocation.arguments();
    if (arguments.empty()) return invocation.usageError("give list, add, remove, clear or export");
    const std::string& action = arguments[0];
    const bool takesName = action == "add" || action == "remove";
    if (arguments.size() != (takesName ? 2u : 1u))
        return invocation.usageError(takesName ? "give one NAME" : "unexpected argument");

    const FavouritesList list = listOf(invocation);
    if (action == "list") {
        FavouritesContents contents = list.read();
        if (contents.state != FavouritesState::Ready)
            return invocation.fail(favouritesProblemMessage(contents.state, list.fileName()));
        // The file may have been edited by hand: no line of it drives the terminal.
        for (const std::string& name : contents.names) invocation.printLine(escapeControlCharacters(name));
        return 0;
    }
    if (action == "add") {
        switch (list.add(arguments[1])) {
        case AddOutcome::Added: invocation.printLine(favouriteAddedNotice(arguments[1])); return 0;
        case AddOutcome::AlreadyContained: invocation.printLine(favouriteContainedNotice(arguments[1])); return 0;
        case AddOutcome::Refused: return invocation.usageError("NAME must be a non-empty single line");
        case AddOutcome::NotWritten: break;
        }
        FavouritesState state = list.read().state;
        return invocation.fail(state == FavouritesState::Ready ? favouritesWriteFailedMessage(list.fileName())
                                                               : favouritesProblemMessage(state, list.fileName()));
    }
    if (action == "remove" || action == "clear") {
        if (action == "clear" && !invocation.ask(std::string(tools::kClearQuestion))) return 0;
        if (action == "remove" ? list.remove(arguments[1]) : list.clear()) return 0;
        FavouritesState state = list.read().state;
        return invocation.fail(state == FavouritesState::Ready ? favouritesWriteFailedMessage(list.fileName())
                                                               : favouritesProblemMessage(state, list.fileName()));
    }
    if (action == "export") {
        const bool withAttributes =
            invocation.flag("--attributes") || (!invocation.flag("--plain") && invocation.ask(std::string(tools::kExportQuestion)));
        ExportResult result = list.exportList(withAttributes);
        if (result.state != FavouritesState::Ready)
            return invocation.fail(favouritesProblemMessage(result.state, list.fileName()));
        if (!result.written) return invocation.fail(favouritesWriteFailedMessage(tools::kExportFileName));
        invocation.printLine(utf8ToGbk(result.path));
        return 0;
    }
    return invocation.usageError("give list, add, remove, clear or export");
}

const bool registered = registerCommand({
    "favourites",
    "corvane favourites list|add NAME|remove NAME|clear|export [--prefix P] [--suffix S] [--attributes|--plain] "
    "[--yes|--no]",
    "The favourites list of a region prefix and industry suffix (default: the main window's last inputs)",
    {"--prefix", "--suffix"},
    {"--attributes", "--plain"},
    runFavourites,
});

}  // namespace
}  // namespace corvane::cli
