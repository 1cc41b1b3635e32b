/*
 * Writes the viewer's support files and generated pages into a data directory. writeViewerFiles
 * puts down the two empty link-target pages and the two embedded GIFs that the generated rows
 * point at. renderNamePage and renderFavouritesPage build HTML from the result bodies or the
 * favourites list and pass it to writeViewerPage, which returns the file's full path for the view
 * to load. Every path goes through withSlash, so a directory given with or without a trailing
 * slash yields the same files.
 */
#include "tools/ViewerFiles.h"

#include "text/EmbeddedText.h"
#include "tools/NameListPage.h"
#include "platform/FileAccess.h"

CORVANE_DECLARE_EMBEDDED(corvaneAddPicture)
CORVANE_DECLARE_EMBEDDED(corvaneRemovePicture)

namespace corvane {
namespace {

const std::string_view kFavouriteLinkTitle = "自选列表";
const std::string_view kDictionaryLinkTitle = "查找字典中";

// A page with only a title and an empty body; the gb2312 charset meta tag lets the view read a GBK
// title.
std::string emptyPage(std::string_view title)
{
    return "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>" +
           std::string(title) + "</title>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n";
}

std::string withSlash(const std::string& directory)
{
    // An empty directory stays empty, so the file names become relative paths; "data" becomes
    // "data/" and "data/" stays as it is.
    return (directory.empty() || directory.back() == '/') ? directory : directory + "/";
}

}  // namespace

std::string favouriteLinkPage() { return emptyPage(kFavouriteLinkTitle); }
std::string dictionaryLinkPage() { return emptyPage(kDictionaryLinkTitle); }
std::string_view addPicture() { return CORVANE_EMBEDDED_TEXT(corvaneAddPicture); }
std::string_view removePicture() { return CORVANE_EMBEDDED_TEXT(corvaneRemovePicture); }

bool writeViewerFiles(const std::string& directory)
{
    const std::string base = withSlash(directory);
    if (!ensureDirectory(base)) return false;
    // Rewritten at every opening, so no need to wait for the disk.
    bool written = replaceFileContents(base + std::string(kFavouriteLinkPageName), favouriteLinkPage(), false);
    // Each call runs before the &&, so a failed write never skips the later files; written ends
    // false if any one of the four failed.
    written = replaceFileContents(base + std::string(kDictionaryLinkPageName), dictionaryLinkPage(), false) && written;
    written = replaceFileContents(base + std::string(kAddPictureName), addPicture(), false) && written;
    written = replaceFileContents(base + std::string(kRemovePictureName), removePicture(), false) && written;
    return written;
}

std::optional<std::string> writeViewerPage(const std::string& directory, std::string_view fileName,
                                           std::string_view html)
{
    const std::string base = withSlash(directory);
    ensureDirectory(base);
    std::string path = base + std::string(fileName);
    // A page is rebuilt whenever it is shown: no need to wait for the disk.
    if (!replaceFileContents(path, html, false)) return std::nullopt;
    return path;
}

RenderedNamePage renderNamePage(const std::string& directory, std::string_view resultBodies, std::size_t page)
{
    NamePage built = buildNamePage(resultBodies, page);
    RenderedNamePage rendered;
    rendered.page = built.page;
    rendered.pageCount = built.pageCount;
    // The caption and the returned page use built.page, the page buildNamePage settled on, not the
    // requested number.
    rendered.caption = namePageCaption(built.page, built.pageCount);
    rendered.path = writeViewerPage(directory, kNamePageFileName, built.html);
    return rendered;
}

RenderedFavouritesPage renderFavouritesPage(const FavouritesList& list)
{
    FavouritesContents contents = list.read();
    RenderedFavouritesPage rendered;
    rendered.state = contents.state;
    // The count is the number of names read, and the same names build the page, so the caption and
    // the rows agree.
    rendered.count = contents.names.size();
    rendered.caption = favouritesCaption(rendered.count);
    rendered.path = writeViewerPage(list.directory(), kFavouritesPageFileName, buildFavouritesPage(contents.names));
    return rendered;
}

}  // namespace corvane
