// Fuzzes the update check's reading of a version file (INI, GBK, from any
// server): the values, the version numbers and the decision taken on them.
// The input is the file; the current version is fixed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const corvane::VersionFileValues values = corvane::readVersionFile(text, "19.6");
    const double latest = corvane::versionNumber(values.latestVersion);
    if (std::isnan(latest)) std::abort();
    const bool newer = corvane::isNewerVersion(values.latestVersion, "19.6");
    for (bool manual : {false, true}) {
        const corvane::UpdateDecision decision = corvane::checkForUpdate(values.latestVersion, "19.6", manual, values.forced);
        if (newer && decision.step == corvane::UpdateStep::ReportUpToDate) std::abort();
    }
    corvane::versionNumber(text);
    return 0;
}
