/*
 * Gives the space set its single out-of-line definition.
 */
#include "text/CharacterSets.h"

namespace corvane {

const std::string_view SpaceSet = " 　";

}  // namespace corvane
