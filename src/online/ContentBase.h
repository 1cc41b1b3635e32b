#pragma once
// The base address of the content-server line in use ("contentBase", ending in
// "/"): every web window builds its addresses on it. The line probe sets it;
// until then it is line 1.

#include <string>

namespace corvane {

std::string contentBase();
// Keeps `base`, adding the final "/" when it lacks one.
void setContentBase(std::string base);

}  // namespace corvane
