#pragma once
// Reading and replacing the program's small files (settings, favourites,
// exports, archives). Paths are UTF-8 file-system paths; contents are bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

enum class FileReadState {
    Read,        // the bytes are the whole file
    Missing,     // no file of that name: an empty text
    TooLarge,    // over the size limit: not read
    Unreadable,  // exists but cannot be read (no permission, no regular file, an I/O error)
};

struct FileReadResult {
    FileReadState state = FileReadState::Missing;
    std::string bytes;
    // Why, for a caller that says so: errno when it could not be opened, the
    // file type (st_mode & S_IFMT) when it is no regular file, the size found
    // when too large (0 when it grew past the limit while read).
    int openError = 0;
    unsigned notRegularType = 0;
    std::uintmax_t foundSize = 0;
};

// The whole file when it is a regular file of at most `sizeLimit` bytes. The
// path is looked at before it is opened, and opened without blocking, so a
// FIFO or device is refused, never waited on; the limit also holds while
// reading, for files whose size cannot be trusted.
FileReadResult readFileUpTo(const std::string& path, std::size_t sizeLimit);

// Writes a new file beside the old one and renames it over it, so a crash leaves
// either the old or the new contents, and a replaced file keeps its mode. False
// (and the old file untouched) when any step fails. `durable` also waits for the disk, for files whose contents
// matter after a power cut (the favourites); generated pages skip the wait.
bool replaceFileContents(const std::string& path, std::string_view bytes, bool durable = true);

// Creates the directory and its parents; true when it exists afterwards.
bool ensureDirectory(const std::string& directory);

// An exclusive lock (flock) on the file `lockPath`, made when missing, held for
// the life of the object: a read-modify-write of the file beside it by several
// processes then happens one after the other. When the lock file cannot be
// opened (a read-only folder) nothing is locked, and the write that follows
// fails there anyway.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

}  // namespace corvane
