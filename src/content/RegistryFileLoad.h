#pragma once
// Reading a registry file from disk and building the registry from it. Whatever
// the path names, the caller gets either a registry or a message saying why none
// was loaded: missing, unreadable, a folder, a pipe or device (never opened
// in a way that could block), too big, empty, not text, without a name.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "content/CompanyRegistry.h"

namespace corvane {

struct RegistryLoadResult {
    std::unique_ptr<CompanyRegistry> registry;  // null when the file was refused
    std::shared_ptr<const RegistryBackend> elsewhere;  // a registry kept elsewhere (a database), when named
    std::string error;                          // GBK, why it was refused (a clause, no full stop)
};

// Reads and indexes a registry file of at most `maxBytes` bytes.
RegistryLoadResult loadCompanyRegistry(const std::filesystem::path& file,
                                       std::uintmax_t maxBytes = CompanyRegistry::kMaxFileBytes);

}  // namespace corvane
