#include "naming/CommonWordList.h"

#include "text/EmbeddedText.h"

CORVANE_DECLARE_EMBEDDED(corvaneNaming_CommonWordTable)

namespace corvane::naming {

std::string_view commonWordList() { return CORVANE_EMBEDDED_TEXT(corvaneNaming_CommonWordTable); }

}  // namespace corvane::naming
