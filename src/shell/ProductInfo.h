#pragma once
#include <string_view>

namespace corvane {

inline constexpr std::string_view ProductVersion = "19.6";
// "Corvane v" + ProductVersion: the main window's title and the tool's --version.
inline constexpr std::string_view ProductTitle = "Corvane v19.6";

}  // namespace corvane
