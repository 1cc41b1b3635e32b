#pragma once
// "dictionaryChar": the character a dictionary link asked for, read by the
// dictionary window when it opens. Empty at start, never cleared, so the
// dictionary opened later from the toolbar shows that character again.

#include <string>

namespace corvane {

std::string dictionaryChar();
void setDictionaryChar(std::string character);

}  // namespace corvane
