#pragma once
// Files the content service reads besides its own tables, set once before a
// service starts (by `corvane serve` from its options, by the desktop program
// from its defaults) and read by the page builders while they answer. One set
// per process: every service of the process serves the same files.
//  - version file: replaces the built-in version file (`--version-file FILE`);
//    it is read afresh on every request, so it can be edited while serving.
//  - registry file: the company registry of the duplicate-name page
//    (`--registry FILE`, one name a line, UTF-8 or GBK); naming another file
//    starts loading it in the background (contentRegistry).
// Paths are UTF-8 file-system paths; empty means "not given".

#include <cstddef>
#include <optional>
#include <string>

#include "content/BackgroundRegistry.h"
#include "content/ContentRequest.h"

namespace corvane {

struct ContentSiteFiles {
    std::string versionFile;
    std::string registryFile;
};

void setContentSiteFiles(ContentSiteFiles files);
ContentSiteFiles contentSiteFiles();

// The registry of the registry file: loading, loaded or refused.
BackgroundRegistry& contentRegistry();

// The built-in version file: section "Corvane", the program's own version as the
// latest, no download address, no forced versions, no stroke corrections.
std::string builtInVersionFile();

// The version file served now: the given file (nullopt when it cannot be read,
// is not a regular file or is over 16 MB) or the built-in one.
std::optional<std::string> currentVersionFile();

// The file at `path` when it is a regular file that can be read and holds at
// most `limit` bytes; nullopt otherwise. A FIFO, device or directory is refused
// without being opened for reading, so it can never block the reader.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit);

// The page "ver/cname.txt".
ContentAnswer versionFileAnswer(const ContentRequest& request);

}  // namespace corvane
