#pragma once
// Loading a registry file into a PostgreSQL database (`corvane registry import`)
// and telling what a database holds (`corvane registry stats`).
//
// The import creates the table and its index when they are missing, reads the
// file line by line (it may be far larger than memory) and sends the names in
// batches with COPY, each batch one transaction: an interrupted import leaves
// whole batches, never part of one. A name already there is skipped, so running
// the import again goes on where it stopped. Lines that are no name (too long,
// junk bytes, characters GBK cannot hold) are reported with their number and
// skipped; blank lines are passed over. Into an empty table the names go first
// and the index is built after them, which is several times faster.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "content/RegistryFileText.h"

namespace corvane {

struct RegistryImportProgress {
    std::uintmax_t bytesRead = 0;
    std::uintmax_t fileBytes = 0;
    std::size_t lines = 0;
    std::size_t added = 0;
    std::size_t alreadyThere = 0;
    bool buildingIndex = false;  // every name is in; the index is being built
};

struct RegistryImportOptions {
    std::size_t batchLines = 100'000;
    std::function<void(const RegistryImportProgress&)> progress;
    // A line set aside: its number (from 1) and why (GBK).
    std::function<void(std::size_t line, const std::string& problem)> badLine;
};

struct RegistryImportReport {
    std::string error;  // GBK; set when the import stopped (what was committed stays)
    RegistryImportProgress done;
    std::size_t blankLines = 0;
    std::size_t badLines = 0;
    registration::RegistryEncoding encoding = registration::RegistryEncoding::Ascii;
    std::optional<std::size_t> total;  // names in the table afterwards
};

RegistryImportReport importRegistryFile(const std::filesystem::path& file, const std::string& address,
                                        const RegistryImportOptions& options = {});

struct RegistryStats {
    std::string error;  // GBK; the database could not be asked
    std::string where;  // the address without its password
    bool tableExists = false;
    std::size_t names = 0;
    std::string indexState;  // GBK: ready, missing, being built or invalid
    std::uintmax_t tableBytes = 0;  // table and indexes on disk
};

RegistryStats registryStats(const std::string& address);

}  // namespace corvane
