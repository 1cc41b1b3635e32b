#pragma once
#include <string_view>

namespace corvane {

// Also the section of the settings file and the name of the program's data directory.
inline constexpr std::string_view ProductName = "Corvane";
inline constexpr std::string_view ProductVersion = "19.6";
// "Corvane v" + ProductVersion: the main window's title and the tool's --version.
inline constexpr std::string_view ProductTitle = "Corvane v19.6";
// A path segment of most content-server addresses.
inline constexpr std::string_view BuildMarker = "P20111229";

}  // namespace corvane
