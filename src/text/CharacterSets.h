#pragma once
// The fixed character sets that name inputs are tested against and cleaned of.
// Letters stand in lower case; every test and removal folds ASCII case.

#include <string_view>

namespace corvane {

// Digits, lower-case letters and 20 marks (56 characters): what the generation
// inputs and the owner's surname are cleaned of.
inline constexpr std::string_view NonChineseSet = "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+=";

// NonChineseSet and the space (57 characters): what a typed name loses before it is rated.
inline constexpr std::string_view NameRemovalSet = "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+= ";

// NonChineseSet and the apostrophe: what a duplicate-name query loses.
inline constexpr std::string_view DuplicateQueryCleanSet = "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+='";

// Half-width and full-width (A1 A1) space.
extern const std::string_view SpaceSet;  // " 　"

}  // namespace corvane
