#include "tools/FavouritesList.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "classics/ClassicSource.h"
#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"
#include "text/TextOperations.h"
#include "text/TextSlices.h"
#include "platform/FileAccess.h"
#include "tools/ToolTexts.h"

namespace corvane {
namespace {

const std::string_view kFileNameJoin = "_";
const std::string_view kFileNameEnd = "__Name.txt";
const std::string_view kNoticeStart = "提示：";
const std::string_view kAddedEnd = " 成功加入到自选列表";
const std::string_view kContainedEnd = " 已存在于自选列表中！";
const std::string_view kCaptionStart = "自选列表 (个数 ";
const std::string_view kTooLargeStart = "自选列表文件超过1MB，没有读入，文件保持原样：";
const std::string_view kUnreadableStart = "无法读取自选列表文件，文件保持原样：";
const std::string_view kWriteFailedStart = "无法写入文件，自选列表保持原样：";

const std::string_view kShortNameMark = "~";
const std::string_view kLockFileEnd = ".lock";

// A file name takes at most 255 bytes on disk (UTF-8). A save writes
// "<name>.new<pid>-<n>" beside the list and the lock is "<name>.lock", so a
// list's own name keeps 32 bytes of room for them.
constexpr std::size_t kLongestListFileName = 255 - 32;
constexpr std::size_t kLongestFileName = 255;

// Read-modify-write of a list is one step for every window of the process
// (and, through the lock file, for every process).
std::mutex& listMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool isGbkPair(unsigned char lead, unsigned char trail)
{
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// One part of the file name with the characters that could leave the directory
// (or hide the file, or break a line) replaced. A byte that pairs into no GBK
// character stands alone, so a stray lead byte cannot hide a "/" after it.
std::string safeNamePart(std::string_view part)
{
    std::string safe;
    safe.reserve(part.size());
    bool leading = true;
    std::size_t i = 0;
    while (i < part.size()) {
        auto byte = static_cast<unsigned char>(part[i]);
        if (i + 1 < part.size() && isGbkPair(byte, static_cast<unsigned char>(part[i + 1]))) {
            safe.append(part.substr(i, 2));
            i += 2;
            leading = false;
            continue;
        }
        bool unsafe = byte == '/' || byte == '\\' || byte < 0x20 || byte == 0x7F || (leading && byte == '.');
        safe += unsafe ? '_' : static_cast<char>(byte);
        if (byte != '.') leading = false;
        ++i;
    }
    return safe;
}

// The characters of a made-safe name part: GBK pairs and single bytes, as
// safeNamePart walks them.
std::vector<std::string> charactersOf(std::string_view part)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < part.size();) {
        std::size_t length =
            (i + 1 < part.size() && isGbkPair(static_cast<unsigned char>(part[i]), static_cast<unsigned char>(part[i + 1])))
                ? 2
                : 1;
        characters.emplace_back(part.substr(i, length));
        i += length;
    }
    return characters;
}

// FNV-1a: a short fingerprint that is the same on every machine and every run.
std::string fingerprint(std::string_view bytes)
{
    std::uint32_t hash = 2166136261u;
    for (char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    static const char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xF];
    return text;
}

std::size_t bytesOnDisk(std::string_view gbk) { return gbkToUtf8(gbk).size(); }

// A name too long for the file system: both parts cut, the longer one first, a
// character at a time, until suffix + "_" + prefix + "~" + fingerprint of the
// whole name + "__Name.txt" fits. Two long names that begin alike still get
// files of their own.
std::string shortenedFileName(const std::string& suffix, const std::string& prefix, const std::string& fullName)
{
    const std::string mark = std::string(kShortNameMark) + fingerprint(fullName);
    const std::size_t fixed = bytesOnDisk(kFileNameJoin) + mark.size() + bytesOnDisk(kFileNameEnd);
    std::vector<std::string> parts[2] = {charactersOf(suffix), charactersOf(prefix)};
    std::size_t sizes[2] = {0, 0};
    std::vector<std::size_t> widths[2];
    for (int p = 0; p < 2; ++p)
        for (const std::string& character : parts[p]) {
            widths[p].push_back(bytesOnDisk(character));
            sizes[p] += widths[p].back();
        }
    while (fixed + sizes[0] + sizes[1] > kLongestListFileName) {
        const int longer = sizes[0] >= sizes[1] ? 0 : 1;
        sizes[longer] -= widths[longer].back();
        widths[longer].pop_back();
        parts[longer].pop_back();
    }
    std::string name;
    for (const std::string& character : parts[0]) name += character;
    name += kFileNameJoin;
    for (const std::string& character : parts[1]) name += character;
    return name + mark + std::string(kFileNameEnd);
}

FavouritesState stateOf(FileReadState state)
{
    switch (state) {
    case FileReadState::Read:
    case FileReadState::Missing: return FavouritesState::Ready;
    case FileReadState::TooLarge: return FavouritesState::TooLarge;
    case FileReadState::Unreadable: return FavouritesState::Unreadable;
    }
    return FavouritesState::Unreadable;
}

FavouritesContents readContents(const std::string& path)
{
    FileReadResult file = readFileUpTo(path, kFavouritesSizeLimit);
    FavouritesContents contents;
    contents.state = stateOf(file.state);
    if (contents.state == FavouritesState::Ready) {
        contents.text = std::move(file.bytes);
        contents.names = favouriteNames(contents.text);
    }
    return contents;
}

// Calls visit(line, lineWithEnd) for each line; the last one may have no end.
template <typename Visit>
void forEachLine(std::string_view text, Visit&& visit)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(text.substr(start), text.substr(start));
            return;
        }
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        visit(text.substr(start, end - start), text.substr(start, next - start));
        start = next;
    }
}

void appendPadded(std::string& out, const std::string& column, std::size_t width)
{
    out += column;
    if (column.size() < width) out.append(width - column.size(), ' ');
}

}  // namespace

std::string favouritesFileName(std::string_view industrySuffix, std::string_view regionPrefix)
{
    const std::string suffix = safeNamePart(industrySuffix);
    const std::string prefix = safeNamePart(regionPrefix);
    std::string name = suffix + std::string(kFileNameJoin) + prefix + std::string(kFileNameEnd);
    if (bytesOnDisk(name) <= kLongestListFileName) return name;
    return shortenedFileName(suffix, prefix, name);
}

FavouritesList::FavouritesList(std::string directory, std::string_view industrySuffix, std::string_view regionPrefix)
    : m_directory(std::move(directory)), m_fileName(favouritesFileName(industrySuffix, regionPrefix))
{
    if (!m_directory.empty() && m_directory.back() != '/') m_directory += '/';
    m_path = m_directory + gbkToUtf8(m_fileName);
    // A name shortened now that the file system would still take whole: a list
    // saved under that whole name before moves to the short one when next used.
    const std::string wholeName = safeNamePart(industrySuffix) + std::string(kFileNameJoin) +
                                  safeNamePart(regionPrefix) + std::string(kFileNameEnd);
    if (wholeName != m_fileName && bytesOnDisk(wholeName) <= kLongestFileName)
        m_earlierPath = m_directory + gbkToUtf8(wholeName);
}

void FavouritesList::takeOverEarlierFile() const
{
    if (m_earlierPath.empty()) return;
    struct stat info {};
    if (::lstat(m_path.c_str(), &info) == 0 || errno != ENOENT) return;
    if (::lstat(m_earlierPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    ::rename(m_earlierPath.c_str(), m_path.c_str());
}

FavouritesContents FavouritesList::read() const
{
    takeOverEarlierFile();
    return readContents(m_path);
}

AddOutcome FavouritesList::add(std::string_view body) const
{
    if (body.empty() || body.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return AddOutcome::Refused;
    std::lock_guard lock(listMutex());
    ensureDirectory(m_directory);
    FileLock fileLock(lockPath());
    takeOverEarlierFile();
    FavouritesContents contents = readContents(m_path);
    if (contents.state != FavouritesState::Ready) return AddOutcome::NotWritten;
    if (containsText(contents.text, body)) return AddOutcome::AlreadyContained;
    std::string text = std::move(contents.text);
    // A last line without its end (a hand-edited file) keeps its own line.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    text.append(body).append("\r\n");
    return replaceFileContents(m_path, text) ? AddOutcome::Added : AddOutcome::NotWritten;
}

bool FavouritesList::remove(std::string_view body) const
{
    std::lock_guard lock(listMutex());
    FileLock fileLock(lockPath());
    takeOverEarlierFile();
    FavouritesContents contents = readContents(m_path);
    if (contents.state != FavouritesState::Ready) return false;
    std::string kept;
    kept.reserve(contents.text.size());
    bool removed = false;
    forEachLine(contents.text, [&](std::string_view line, std::string_view withEnd) {
        if (line == body) removed = true;
        else kept.append(withEnd);
    });
    if (!removed) return true;
    return replaceFileContents(m_path, kept);
}

bool FavouritesList::clear() const
{
    std::lock_guard lock(listMutex());
    ensureDirectory(m_directory);
    FileLock fileLock(lockPath());
    takeOverEarlierFile();
    return replaceFileContents(m_path, {});
}

ExportResult FavouritesList::exportList(bool withAttributes) const
{
    ExportResult result;
    result.path = m_directory + gbkToUtf8(tools::kExportFileName);
    FavouritesContents contents = read();
    result.state = contents.state;
    if (contents.state != FavouritesState::Ready) return result;
    ensureDirectory(m_directory);
    result.written = replaceFileContents(result.path, favouritesExportText(contents.names, withAttributes));
    return result;
}

std::string FavouritesList::lockPath() const { return m_path + std::string(kLockFileEnd); }

std::vector<std::string> favouriteNames(std::string_view text)
{
    std::vector<std::string> names;
    forEachLine(text, [&](std::string_view line, std::string_view) {
        if (!line.empty()) names.emplace_back(line);
    });
    return names;
}

std::string favouritesExportText(const std::vector<std::string>& names, bool withAttributes)
{
    std::string out;
    if (!withAttributes) {
        for (const std::string& name : names) out.append(name).append("\r\n");
        return out;
    }
    const std::size_t width = (!names.empty() && names.front().size() == 8) ? 26 : 20;
    out.reserve(names.size() * (10 + 5 * width));
    std::string pinyin, simplified, kangxi, elements;
    for (const std::string& name : names) {
        pinyin.clear();
        simplified.clear();
        kangxi.clear();
        elements.clear();
        forEachSlice(name, [&](std::string_view c) {
            CharacterAttributes a = characterAttributes(c);
            pinyin.append(c).append("(").append(a.pinyin).append(")");
            simplified.append(c).append("(").append(std::to_string(a.simplifiedStrokes)).append(")");
            kangxi.append(c).append("(").append(std::to_string(a.kangxiStrokes)).append(")");
            elements.append(a.traditional).append("(").append(a.element).append(")");
        });
        appendPadded(out, name, 10);
        appendPadded(out, pinyin, width + 4);
        appendPadded(out, simplified, width);
        appendPadded(out, kangxi, width);
        appendPadded(out, elements, width);
        // A name that stands word for word in a line of the classics: that line, as the last column.
        if (std::optional<ClassicSource> source = findVerbatimSource(ClassicLines::builtIn(), name))
            out += classicSourceNote(ClassicLines::builtIn(), *source);
        out += "\r\n";
    }
    return out;
}

std::string favouriteAddedNotice(std::string_view body)
{
    return std::string(kNoticeStart).append(body).append(kAddedEnd);
}

std::string favouriteContainedNotice(std::string_view body)
{
    return std::string(kNoticeStart).append(body).append(kContainedEnd);
}

std::string favouritesCaption(std::size_t count)
{
    return std::string(kCaptionStart) + std::to_string(count) + ")";
}

std::string favouritesProblemMessage(FavouritesState state, std::string_view fileName)
{
    switch (state) {
    case FavouritesState::Ready: return {};
    case FavouritesState::TooLarge: return std::string(kTooLargeStart).append(fileName);
    case FavouritesState::Unreadable: return std::string(kUnreadableStart).append(fileName);
    }
    return {};
}

std::string favouritesWriteFailedMessage(std::string_view fileName)
{
    return std::string(kWriteFailedStart).append(fileName);
}

}  // namespace corvane
