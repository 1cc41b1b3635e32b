/*
 * Parses and edits GBK INI text line by line, walking each text character by character so that a
 * "]" inside a double-byte character is never taken for a bracket. Reads load the file and scan
 * forward, and the first matching key in any section of the matching name wins. Writes go through
 * applyChanges or addMissingIniSections. Each checks the names first, follows a symbolic link,
 * takes a WriterLock on the target's directory, and loads the file. It then builds the new text in
 * memory and replaces the file only when the text differs. Every line written ends in CR LF, and a
 * leading UTF-8 mark is kept.
 */
#include "platform/IniFile.h"

#include "platform/FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Serialises the read-modify-write of every INI file of the process.
std::mutex& writerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Length of the GBK character at `index`: a lead byte counts as one only when a
// valid trail byte follows, so a cut-off character never swallows "=" or "]".
std::size_t characterLength(std::string_view text, std::size_t index)
{
    // Examples: "\xB0\xA1" gives 2; a lead byte as the last byte, or one followed by 0x7F or by a
    // byte below 0x40 such as "=", gives 1.
    auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x81 || lead > 0xFE || index + 1 >= text.size()) return 1;
    auto trail = static_cast<unsigned char>(text[index + 1]);
    return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are single bytes below 0x40, so they can never be a trail byte.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    // Equal byte lengths are needed first; then each character must have the same length in both
    // names, so "Ab" matches "aB" but a double-byte character never matches two single bytes.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        std::size_t length = characterLength(a, i);
        if (length != characterLength(b, i)) return false;
        if (length == 1 ? foldAscii(a[i]) != foldAscii(b[i]) : a.compare(i, 2, b, i, 2) != 0) return false;
        i += length;
    }
    return true;
}

// Position of the first "]" that is a character of its own, or npos.
std::size_t findClosingBracket(std::string_view line)
{
    // Steps by whole characters, so a "]" that is the trail byte of a double-byte character is
    // skipped.
    for (std::size_t i = 0; i < line.size(); i += characterLength(line, i))
        if (line[i] == ']') return i;
    return std::string_view::npos;
}

struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

ParsedLine parseLine(std::string_view raw)
{
    std::string_view line = trimBlanks(raw);
    ParsedLine parsed;
    // Any text after the closing bracket is ignored: "[Main] x" is the section "Main". A "[" with
    // no closing bracket falls through to the key test below.
    if (!line.empty() && line.front() == '[') {
        std::size_t close = findClosingBracket(line);
        if (close != std::string_view::npos) {
            parsed.kind = ParsedLine::Section;
            parsed.name = trimBlanks(line.substr(1, close - 1));
            return parsed;
        }
    }
    // "=" (0x3D) is never a trail byte, so a plain byte search is aligned.
    std::size_t equals = line.find('=');
    // A line with neither a section header nor "=" (blank, comment) is Other and is never matched.
    if (equals == std::string_view::npos) return parsed;
    parsed.kind = ParsedLine::Key;
    parsed.name = trimBlanks(line.substr(0, equals));
    parsed.value = trimBlanks(line.substr(equals + 1));
    return parsed;
}

std::vector<std::string_view> splitLines(std::string_view content)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        // CR, LF and CR LF each end one line. A final line break adds no empty line, and empty
        // content gives no lines. Example: "a\r\n\nb" gives "a", "", "b".
        start = end + ((content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

enum class LoadResult { Loaded, Missing, Refused };

// The whole file, or why not. Missing is an empty file to a writer; Refused
// (unreadable, not a regular file, too big) keeps a writer off it.
LoadResult loadFile(const std::string& path, std::string& content, IniFileState* state = nullptr)
{
    IniFileState ignored;
    IniFileState& found = state ? *state : ignored;
    content.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file there, or no directory to hold one: nothing to read, nothing lost.
        found = (errno == ENOENT || errno == ENOTDIR) ? IniFileState::Missing
                : errno == EISDIR                     ? IniFileState::NotAFile
                                                      : IniFileState::Unreadable;
        return found == IniFileState::Missing ? LoadResult::Missing : LoadResult::Refused;
    }
    struct stat status {};
    // The size is checked here from st_size and again while reading, so a file that grows past the
    // limit during the read is still refused.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<unsigned long long>(status.st_size) > kIniFileSizeLimit) {
        found = (::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) ? IniFileState::NotAFile
                                                                           : IniFileState::TooLarge;
        ::close(fd);
        return LoadResult::Refused;
    }
    found = IniFileState::Readable;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            found = IniFileState::Unreadable;
            return LoadResult::Refused;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > kIniFileSizeLimit) {
            ::close(fd);
            found = IniFileState::TooLarge;
            return LoadResult::Refused;
        }
    }
    ::close(fd);
    return LoadResult::Loaded;
}

std::string parentDirectory(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    // Examples: "a.ini" gives ".", "/a.ini" gives "/", "dir/a.ini" gives "dir".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A write through a symbolic link replaces the file it points at, not the link.
std::string resolveLink(const std::string& path)
{
    struct stat status {};
    // Only a path that is itself a link is resolved; realpath follows the whole chain. When
    // resolution fails, the path is returned unchanged.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

// Holds the process-wide writer mutex and, where it can be had, an exclusive
// lock on the file's directory against writers in other processes.
class WriterLock {
public:
    // m_guard is declared first, so the process mutex is taken before the directory lock. On
    // destruction the destructor body closes the descriptor first, then the mutex is released.
    // When the directory cannot be opened, only the mutex is held.
    explicit WriterLock(const std::string& directory) : m_guard(writerMutex())
    {
        m_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~WriterLock()
    {
        if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    std::lock_guard<std::mutex> m_guard;
    int m_fd = -1;
};

// The explicit length 3 puts the NUL into the set; a plain literal would end the set at the NUL.
bool hasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

bool isWritableSectionName(std::string_view name)
{
    return !name.empty() && !hasLineBreakOrNul(name) && findClosingBracket(name) == std::string_view::npos;
}

bool isWritableKeyName(std::string_view name)
{
    // A leading "[" is refused so that the written line can never be read back as a section
    // header.
    return !name.empty() && !hasLineBreakOrNul(name) && name.find('=') == std::string_view::npos &&
           name.front() != '[';
}

// Applies one change (set `value`, or remove the key when it is absent) to the
// file's content. Returns the new content.
std::string changedContent(std::string_view content, std::string_view section, std::string_view key,
                           const std::optional<std::string_view>& value)
{
    std::string_view mark;
    // The mark is set aside so that it stays at the very front of the output and is not parsed as
    // part of the first line.
    if (content.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        mark = kUtf8Mark;
        content.remove_prefix(kUtf8Mark.size());
    }
    std::vector<std::string_view> lines = splitLines(content);
    std::string newLine = value ? std::string(key) + "=" + std::string(*value) : std::string();

    std::vector<bool> dropped(lines.size(), false);
    std::optional<std::size_t> replaced;
    std::optional<std::size_t> insertAfter;  // last non-blank line of the first matching section
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine parsed = parseLine(lines[i]);
        if (parsed.kind == ParsedLine::Section) {
            inSection = sameName(parsed.name, section);
            // Later sections of the same name are still searched for the key, but only the first
            // one moves the insertion point.
            inFirstSection = inSection && !insertAfter;
            if (inFirstSection) insertAfter = i;
            continue;
        }
        if (!inSection) continue;
        // Tracking the last non-blank line puts a new key before any blank lines that separate
        // this section from the next.
        if (inFirstSection && !trimBlanks(lines[i]).empty()) insertAfter = i;
        if (parsed.kind != ParsedLine::Key || !sameName(parsed.name, key)) continue;
        // Setting replaces the first matching line in file order and drops every later one;
        // removing drops them all.
        if (value && !replaced) replaced = i;
        else dropped[i] = true;
    }

    std::string output(mark);
    auto appendLine = [&output](std::string_view line) {
        output.append(line);
        output.append("\r\n");
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (dropped[i]) continue;
        appendLine(replaced && *replaced == i ? std::string_view(newLine) : lines[i]);
        // Example: lines "[A]", "x=1", "", "[B]" and setting A.y=2 give "[A]", "x=1", "y=2", "",
        // "[B]".
        if (value && !replaced && insertAfter && *insertAfter == i) appendLine(newLine);
    }
    if (value && !replaced && !insertAfter) {
        // A blank line separates the new section from earlier text unless the file already ends
        // with one.
        if (!lines.empty() && !trimBlanks(lines.back()).empty()) appendLine("");
        appendLine("[" + std::string(section) + "]");
        appendLine(newLine);
    }
    return output;
}

struct Change {
    std::string_view key;
    std::optional<std::string_view> value;  // absent: remove the key
};

std::string_view firstLineOf(std::string_view value)
{
    // Example: "a\r\nb" gives "a", and an empty value stays empty and is written as "key=".
    std::size_t end = value.find_first_of(std::string_view("\r\n\0", 3));
    return end == std::string_view::npos ? value : value.substr(0, end);
}

bool applyChanges(const std::string& path, std::string_view section, const std::vector<Change>& changes,
                  std::string* written)
{
    section = trimBlanks(section);
    if (!isWritableSectionName(section)) return false;
    // Every name is checked before any lock or read, so one bad key rejects the whole batch and
    // the file is not touched.
    for (const Change& change : changes)
        if (!isWritableKeyName(trimBlanks(change.key))) return false;

    std::string target = resolveLink(path);
    WriterLock lock(parentDirectory(target));
    std::string content;
    LoadResult loaded = loadFile(target, content);
    if (loaded == LoadResult::Refused) return false;
    std::string updated = content;
    bool anyValue = false;
    for (const Change& change : changes) {
        anyValue = anyValue || change.value.has_value();
        // Removing keys from a file that does not exist yet is skipped, so removals alone never
        // create a file.
        if (loaded == LoadResult::Missing && updated.empty() && !change.value) continue;
        // Changes apply in order to the running text, so a key given twice ends with its last
        // value.
        updated = changedContent(updated, section, trimBlanks(change.key), change.value);
    }
    // No replace happens when a missing file got only removals, or when the new text equals the
    // old, so an unchanged file keeps its timestamps. The written copy is still filled in both
    // cases.
    const bool unchanged = (loaded == LoadResult::Missing && !anyValue) || (loaded == LoadResult::Loaded && updated == content);
    if (!unchanged && !replaceFileContents(target, updated)) return false;
    if (written) *written = std::move(updated);
    return true;
}

}  // namespace

std::string readIniValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view defaultValue)
{
    std::string content;
    // Any state other than Loaded, including a refused file, gives the default.
    if (loadFile(path, content) != LoadResult::Loaded) return std::string(defaultValue);
    return readIniTextValue(content, section, key, defaultValue);
}

std::string readIniTextValue(std::string_view content, std::string_view section, std::string_view key,
                             std::string_view defaultValue)
{
    section = trimBlanks(section);
    key = trimBlanks(key);
    // The size check matches the file limit, so text fetched into memory is treated the same as a
    // file.
    if (key.empty() || content.size() > kIniFileSizeLimit) return std::string(defaultValue);
    std::string_view text = content;
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());

    // Lines before the first section header never match, even for an empty section name.
    bool inSection = false;
    for (std::string_view line : splitLines(text)) {
        ParsedLine parsed = parseLine(line);
        if (parsed.kind == ParsedLine::Section) inSection = sameName(parsed.name, section);
        else if (inSection && parsed.kind == ParsedLine::Key && sameName(parsed.name, key))
            return std::string(parsed.value);
    }
    return std::string(defaultValue);
}

bool writeIniValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
                   std::string* written)
{
    return applyChanges(path, section, {Change{key, firstLineOf(value)}}, written);
}

bool writeIniValues(const std::string& path, std::string_view section, const std::vector<IniEntry>& entries,
                    std::string* written)
{
    std::vector<Change> changes;
    changes.reserve(entries.size());
    for (const IniEntry& entry : entries) changes.push_back(Change{entry.key, firstLineOf(entry.value)});
    return applyChanges(path, section, changes, written);
}

bool deleteIniValue(const std::string& path, std::string_view section, std::string_view key, std::string* written)
{
    return applyChanges(path, section, {Change{key, std::nullopt}}, written);
}

bool addMissingIniSections(const std::string& path, std::string_view sections)
{
    // Only the mark of the incoming text is removed; a mark at the front of the file stays.
    if (sections.substr(0, kUtf8Mark.size()) == kUtf8Mark) sections.remove_prefix(kUtf8Mark.size());
    std::string target = resolveLink(path);
    WriterLock lock(parentDirectory(target));
    std::string content;
    LoadResult loaded = loadFile(target, content);
    if (loaded == LoadResult::Refused) return false;

    std::vector<std::string_view> held;
    // The names are views into content, which lives until the end of the function.
    for (std::string_view line : splitLines(content)) {
        ParsedLine parsed = parseLine(line);
        if (parsed.kind == ParsedLine::Section) held.push_back(parsed.name);
    }
    auto isHeld = [&](std::string_view name) {
        for (std::string_view own : held)
            if (sameName(own, name)) return true;
        return false;
    };
    std::string added;
    // copying starts false, so lines before the first header are left out. A name missing from the
    // file is copied each time it appears in the text, because held is not updated.
    bool copying = false;
    for (std::string_view line : splitLines(sections)) {
        ParsedLine parsed = parseLine(line);
        if (parsed.kind == ParsedLine::Section) copying = !isHeld(parsed.name);
        // Lines are copied raw, blanks and all, with CR LF added.
        if (copying) added.append(line).append("\r\n");
    }
    // Nothing to add is success without a write, so a missing file is not created.
    if (added.empty()) return true;
    std::string updated = content;
    // Ends the existing text with a line break first, so the first added header starts a line of
    // its own.
    if (!updated.empty() && updated.back() != '\n' && updated.back() != '\r') updated += "\r\n";
    return replaceFileContents(target, updated + added);
}

IniFileState iniFileState(const std::string& path)
{
    std::string content;
    return readIniFile(path, content);
}

IniFileState readIniFile(const std::string& path, std::string& content)
{
    IniFileState state = IniFileState::Missing;
    loadFile(path, content, &state);
    // loadFile may have filled part of the content before it refused the file, so the content is
    // cleared for every state except Readable.
    if (state != IniFileState::Readable) content.clear();
    return state;
}

}  // namespace corvane
