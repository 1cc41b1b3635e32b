#pragma once
// What can be done with the result list once a run has ended: the rebuild
// after filtering (the kept bodies become rows again, built as a run builds
// them), the texts the menu of a row works with, and the export of every name.

#include <string>
#include <string_view>
#include <vector>

#include "generation/GenerationRun.h"

namespace corvane {

// The bodies of a filter's result, one per CR LF; a trailing CR LF and empty
// entries give no body.
std::vector<std::string> splitFilteredBodies(std::string_view filteredBodies);

// Replaces the list with one row per body, numbered from 1, without the
// duplicate test, using run.request's region prefix and industry suffix as
// they stand (nothing is cleaned or asked). Reports progress like a run and
// ends with the caption "生成"; the status text stays. A body found in
// run.classicSources keeps its source.
RunOutcome rebuildResultList(GenerationRun& run, const std::vector<std::string>& bodies);

// The body the evaluation takes from a full name: every occurrence of the
// region prefix removed, then every occurrence of the industry suffix
// (character-aligned, case-sensitive).
std::string bodyFromFullName(std::string_view fullName, std::string_view regionPrefix, std::string_view industrySuffix);

// The body's characters as the fixed boxes take them: a generated body's
// 2-byte slices; a single-byte character stays whole and never splits the next.
std::vector<std::string> bodyCharacters(std::string_view body);

// "本次生成的所有公司名.txt" (GBK).
extern const std::string_view kAllNamesExportName;

// Writes `listNames` to the export file in `directory` (UTF-8 path ending in
// "/"), replacing it at once; returns the file's UTF-8 path, written or not
// (`written` tells which). The directory is made if missing.
std::string exportAllNamesFile(const std::string& directory, std::string_view listNames, bool* written = nullptr);

}  // namespace corvane
