#include "generation/ResultListActions.h"

#include <filesystem>
#include <fstream>

#include "generation/GenerationTexts.h"
#include "platform/FileAccess.h"
#include "platform/GbkConversion.h"
#include "text/TextOperations.h"

namespace corvane {

const std::string_view kAllNamesExportName = "本次生成的所有公司名.txt";

std::vector<std::string> splitFilteredBodies(std::string_view filteredBodies)
{
    std::vector<std::string> bodies;
    std::size_t start = 0;
    while (start < filteredBodies.size()) {
        std::size_t end = filteredBodies.find("\r\n", start);
        if (end == std::string_view::npos) end = filteredBodies.size();
        // An empty body would make a row of prefix and suffix alone.
        if (end > start) bodies.emplace_back(filteredBodies.substr(start, end - start));
        start = end + 2;
    }
    return bodies;
}

RunOutcome rebuildResultList(GenerationRun& run, const std::vector<std::string>& bodies)
{
    run.resultBodies.clear();
    run.listNames.clear();
    run.seenBodies.clear();
    run.acceptedCount = 0;
    run.frame = measureFrame(run.request.regionPrefix, run.request.industrySuffix);
    const long count = static_cast<long>(bodies.size());
    for (long k = 1; k <= count; ++k) {
        if (run.stopped()) return RunOutcome::Stopped;
        reportProgress(run, k, count);
        const std::string& body = bodies[static_cast<std::size_t>(k - 1)];
        CandidateName row = buildCandidateName(run.frame, body, k);
        if (auto found = run.classicSources.find(body); found != run.classicSources.end()) row.setSource(found->second);
        run.listNames.append(row.fullName()).append("\r\n");
        run.resultBodies.append(body).append("\r\n");
        run.acceptedCount = k;
        run.frontEnd.rowAdded(std::move(row));
    }
    run.frontEnd.captionChanged(std::string(generation::kGenerateCaption));
    run.frontEnd.runEnded();
    return RunOutcome::Finished;
}

std::string bodyFromFullName(std::string_view fullName, std::string_view regionPrefix, std::string_view industrySuffix)
{
    std::string body(fullName);
    if (!regionPrefix.empty()) body = deleteAllText(body, regionPrefix);
    if (!industrySuffix.empty()) body = deleteAllText(body, industrySuffix);
    return body;
}

std::vector<std::string> bodyCharacters(std::string_view body)
{
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t length = characterLengthAt(body, at);
        characters.emplace_back(body.substr(at, length));
        at += length;
    }
    return characters;
}

std::string exportAllNamesFile(const std::string& directory, std::string_view listNames, bool* written)
{
    const std::string path = directory + gbkToUtf8(kAllNamesExportName);
    // A new file renamed over the old one: a failed write leaves the last export whole.
    const bool done = ensureDirectory(directory) && replaceFileContents(path, listNames);
    if (written) *written = done;
    return path;
}

}  // namespace corvane
