/*
 * Reads small files whole, replaces files by writing a temporary file beside them and renaming it
 * over the old one, creates directories, and holds flock locks. readFileUpTo looks at the path,
 * opens it without blocking, checks the open descriptor again, then reads in 64 KiB chunks and
 * clears the bytes on every refusal. replaceFileContents uses writeAll for partial writes and a
 * process-wide counter for temporary names. FileLock keeps its descriptor open for its whole life,
 * because the lock belongs to that descriptor.
 */
#include "platform/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace corvane {
namespace {

// Loops because write may take only part of the bytes; EINTR retries, and a zero return counts as
// failure so the loop cannot spin.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

FileReadResult readFileUpTo(const std::string& path, std::size_t sizeLimit)
{
    FileReadResult result;
    // Every refusal clears the bytes, so only the Read state ever comes with contents; the why
    // fields set before the call are kept.
    auto refuse = [&result](FileReadState state) {
        result.state = state;
        result.bytes.clear();
        return result;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.openError = errno;
        return refuse(errno == ENOENT || errno == ENOTDIR ? FileReadState::Missing : FileReadState::Unreadable);
    }
    if (!S_ISREG(info.st_mode)) {
        result.notRegularType = info.st_mode & S_IFMT;
        return refuse(FileReadState::Unreadable);
    }
    // O_NONBLOCK keeps a path swapped for a FIFO from blocking the open; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.openError = errno;
        return refuse(errno == ENOENT || errno == ENOTDIR ? FileReadState::Missing : FileReadState::Unreadable);
    }
    // The path may have been replaced between the look and the opening.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.notRegularType = info.st_mode & S_IFMT;
        return refuse(FileReadState::Unreadable);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > sizeLimit) {
        ::close(fd);
        result.foundSize = static_cast<std::uintmax_t>(info.st_size);
        return refuse(FileReadState::TooLarge);
    }
    result.state = FileReadState::Read;
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            refuse(FileReadState::Unreadable);
            break;
        }
        if (count == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(count));
        // The file grew while being read: treat it as the size check would.
        if (result.bytes.size() > sizeLimit) {
            // foundSize stays 0 here, which tells the caller that the file grew past the limit
            // while it was being read.
            refuse(FileReadState::TooLarge);
            break;
        }
    }
    ::close(fd);
    return result;
}

bool replaceFileContents(const std::string& path, std::string_view bytes, bool durable)
{
    static std::atomic<unsigned long> counter{0};
    std::string temporary;
    int fd = -1;
    // O_EXCL never opens an existing file; a taken name (EEXIST) moves on to the next counter
    // value, up to 100 tries, and any other error ends at once. Example name: "fav.ini.new4120-7".
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".new" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // The umask applies to a new file; a replaced file keeps its mode.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    bool written = writeAll(fd, bytes) && (!durable || ::fdatasync(fd) == 0);
    // A failed close can report a lost write, so it counts against success as well.
    written = (::close(fd) == 0) && written;
    // rename swaps the file in one step; on any failure the temporary file is removed and the old
    // file stays.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool ensureDirectory(const std::string& directory)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(directory), error);
    return std::filesystem::is_directory(std::filesystem::path(directory), error);
}

FileLock::FileLock(const std::string& lockPath)
{
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Falls back to read-only, which flock also accepts; O_NOFOLLOW refuses a symbolic link as the
    // lock file.
    if (m_fd < 0) m_fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0) return;
    int result;
    while ((result = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    m_locked = result == 0;
}

FileLock::~FileLock()
{
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

}  // namespace corvane
