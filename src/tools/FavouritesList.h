#pragma once
// The favourites: one text file of name bodies per pair of industry suffix and
// region prefix, in the program data directory, one body per line ended by CR LF,
// in the order of adding. Nothing is cached: every call reads the file afresh,
// so the result list's menu, the name viewer and the favourites window share it.
//
// Safety, beyond the plain list:
//  - The file name never leaves the directory: in the suffix and the prefix, the
//    single-byte characters "/", "\" and control bytes (NUL, CR, LF ...) become
//    "_", and so does each leading "."; names of ordinary Chinese characters keep
//    their name exactly ("软件有限公司_苏州__Name.txt").
//  - A name the file system would refuse (over 255 bytes on disk, with room
//    for the save's new file and the lock) is shortened: both parts cut to fit,
//    then "~" and a fingerprint of the whole name, then "__Name.txt". The same
//    name always gives the same file; a list kept under the whole name while
//    the file system took it moves to the short name.
//  - Writes replace the file at once (new file + rename): a crash leaves the old
//    or the new list. A write that fails leaves the list as it was.
//  - Add, remove and clear read, change and write the list holding a lock on
//    "<file>.lock" beside it, so programs adding at the same moment (two windows,
//    the command line) each keep their names.
//  - A file that cannot be read, or one over kFavouritesSizeLimit, is never
//    rewritten by add or remove (its lines would be lost); only clear, asked for
//    by the user, replaces it.
//  - Lines may end in CR LF, LF or CR; untouched lines keep their bytes and ends.
//
// Texts are GBK; directory and paths are UTF-8 file-system paths.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// 1 MiB: about 100,000 four-character names.
inline constexpr std::size_t kFavouritesSizeLimit = 1024 * 1024;

// GBK file name: suffix + "_" + prefix + "__Name.txt", made safe as above.
std::string favouritesFileName(std::string_view industrySuffix, std::string_view regionPrefix);

enum class FavouritesState { Ready, TooLarge, Unreadable };

struct FavouritesContents {
    FavouritesState state = FavouritesState::Ready;
    std::string text;                // the file's bytes (empty unless Ready)
    std::vector<std::string> names;  // its non-empty lines, without line ends
};

enum class AddOutcome {
    Added,
    AlreadyContained,  // the list's text holds the body (character-aligned search)
    Refused,           // empty body, or one holding CR, LF or NUL
    NotWritten,        // unreadable or too large a file, or the write failed
};

struct ExportResult {
    bool written = false;
    std::string path;  // UTF-8 path of "导出列表.txt"
    FavouritesState state = FavouritesState::Ready;
};

class FavouritesList {
public:
    // `directory` ends in "/" (the program data directory); it is created when a
    // name is added or the list is cleared or exported.
    FavouritesList(std::string directory, std::string_view industrySuffix, std::string_view regionPrefix);

    const std::string& directory() const { return m_directory; }
    const std::string& fileName() const { return m_fileName; }  // GBK
    const std::string& path() const { return m_path; }          // UTF-8

    FavouritesContents read() const;
    // Appends body + CR LF unless the text already contains the body; a body that
    // sits inside a longer favourite counts as contained.
    AddOutcome add(std::string_view body) const;
    // Deletes every line equal to the body; lines that merely contain it stay.
    bool remove(std::string_view body) const;
    // Leaves an empty file.
    bool clear() const;
    // Writes directory + "导出列表.txt" (see favouritesExportText), replacing an
    // earlier export. Opening it in an editor is the window's part.
    ExportResult exportList(bool withAttributes) const;

private:
    std::string lockPath() const;
    void takeOverEarlierFile() const;

    std::string m_directory;
    std::string m_fileName;
    std::string m_path;
    std::string m_earlierPath;  // the whole name of a shortened one that still fits on disk, else ""
};

// The non-empty lines of a favourites text (line ends CR LF, LF or CR).
std::vector<std::string> favouriteNames(std::string_view text);

// Without attributes: each name + CR LF. With attributes: the name padded with
// blanks to 10 bytes, then the pinyin column (c(pinyin) per character) to W + 4,
// the simplified, Kangxi and element columns to W each, then CR LF; W is 26 when
// the first name is 8 bytes long, else 20. Longer columns are not shortened.
// A name that stands word for word in a line of the classics gets that line,
// its work and author as a last column (the first such line in the order of the works).
std::string favouritesExportText(const std::vector<std::string>& names, bool withAttributes);

// "提示：" + body + " 成功加入到自选列表" / " 已存在于自选列表中！"
std::string favouriteAddedNotice(std::string_view body);
std::string favouriteContainedNotice(std::string_view body);
// "自选列表 (个数 " + count + ")"
std::string favouritesCaption(std::size_t count);
// The notice for a list that cannot be used; empty for Ready.
std::string favouritesProblemMessage(FavouritesState state, std::string_view fileName);
// The notice when a write (add, remove, clear or export) failed.
std::string favouritesWriteFailedMessage(std::string_view fileName);

}  // namespace corvane
