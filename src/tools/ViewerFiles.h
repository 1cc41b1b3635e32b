#pragma once
// The files the name viewer and the favourites window keep in the program data
// directory: the two link-target pages, the two pictures the rows show, and the
// generated pages. Directories and paths are UTF-8 and end in "/" (directories).

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::string_view kNamePageFileName = "namelist.htm";        // a page of the result list
inline constexpr std::string_view kFavouritesPageFileName = "namelist2.htm"; // the favourites
inline constexpr std::string_view kFavouriteLinkPageName = "ok.htm";
inline constexpr std::string_view kDictionaryLinkPageName = "zidian.htm";
inline constexpr std::string_view kAddPictureName = "arrow_200.gif";
inline constexpr std::string_view kRemovePictureName = "button_prvs.gif";

// The empty pages titled "自选列表" (ok.htm) and "查找字典中" (zidian.htm).
std::string favouriteLinkPage();
std::string dictionaryLinkPage();
// The GIF bytes the program carries.
std::string_view addPicture();
std::string_view removePicture();

// Creates the directory and writes the two link pages and the two pictures
// (when a window of the viewer opens). False when any could not be written.
bool writeViewerFiles(const std::string& directory);

// Writes a generated page (kNamePageFileName or kFavouritesPageFileName) into the
// directory at once; its full path, or nothing when it could not be written.
std::optional<std::string> writeViewerPage(const std::string& directory, std::string_view fileName,
                                           std::string_view html);

}  // namespace corvane
