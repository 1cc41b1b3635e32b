#pragma once
// The files the name viewer and the favourites window keep in the program data
// directory: the two link-target pages, the two pictures the rows show, and the
// generated pages. Directories and paths are UTF-8 and end in "/" (directories).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tools/FavouritesList.h"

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

// A page of the result list written to namelist.htm, as the viewer's page
// change (and its opening, page 1) makes it. Safe to run on a worker thread.
struct RenderedNamePage {
    std::optional<std::string> path;  // nothing when it could not be written
    std::size_t page = 1;
    std::size_t pageCount = 0;
    std::string caption;  // namePageCaption(page, pageCount), GBK
};
RenderedNamePage renderNamePage(const std::string& directory, std::string_view resultBodies, std::size_t page);

// The favourites written to namelist2.htm. A list that cannot be read shows no
// rows and its message (favouritesProblemMessage).
struct RenderedFavouritesPage {
    std::optional<std::string> path;
    std::size_t count = 0;  // the number of names (lines) shown
    FavouritesState state = FavouritesState::Ready;
    std::string caption;  // favouritesCaption(count), GBK; the stand-alone window shows
                          // tools::kFavouritesEmptyCaption instead when count is 0
};
RenderedFavouritesPage renderFavouritesPage(const FavouritesList& list);

}  // namespace corvane
