#pragma once
// The base address of the content-server line in use ("contentBase", ending in
// "/"): every web window builds its addresses on it. The desktop program sets
// it to line 1 when it starts its own service, and the line probe to the line
// it chose; before that it is empty, so nothing is fetched from a server the
// program did not start or the user did not name.

#include <string>

namespace corvane {

std::string contentBase();
// Keeps `base`, adding the final "/" when it lacks one.
void setContentBase(std::string base);

}  // namespace corvane
