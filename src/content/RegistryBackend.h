#pragma once
// What the duplicate-name query asks of a company registry, whoever keeps it:
// the in-memory registry of a file (CompanyRegistry) or a PostgreSQL database
// shared by a team (PostgresRegistry). Both answer the same key with the same
// names in the same order: the names that contain the key, in the order they
// were added, at most `limit` of them. A database may fail to answer; a file
// never does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class RegistryOutcome {
    Searched,     // `names` holds the matches (maybe none)
    Unreachable,  // the registry cannot be reached now: nothing was searched
    TimedOut,     // the search was cut at its time limit
    Busy,         // every connection to the registry is in use
    Failed,       // the registry answered with an error; `failure` says which
};

struct RegistryLookup {
    RegistryOutcome outcome = RegistryOutcome::Searched;
    std::vector<std::string> names;  // GBK, in the registry's order
    bool more = false;               // more names than `limit` contain the key
    std::string failure;             // GBK, when Failed
};

class RegistryBackend {
public:
    virtual ~RegistryBackend() = default;

    // The names that contain `keyGbk` (valid GBK, at least one character).
    virtual RegistryLookup lookup(std::string_view keyGbk, std::size_t limit) const = 0;
    // How many names it holds; nullopt while that is not known (a database not reached yet).
    virtual std::optional<std::size_t> nameCount() const = 0;
    // Where the names are kept, for people (GBK); "" for a file (its path says it).
    virtual std::string whereText() const = 0;
    // One line about the registry, for the log of `corvane serve` (GBK).
    virtual std::string summaryText() const = 0;
    // False while a database cannot be reached (a file always can).
    virtual bool isReachable() const { return true; }
};

// True when `text` names a PostgreSQL database ("postgresql://…" or
// "postgres://…", a libpq connection URI) rather than a registry file.
inline bool isRegistryDatabaseAddress(std::string_view text)
{
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

}  // namespace corvane
