#include "generation/ExclusionList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_set>

#include "platform/FileAccess.h"
#include "platform/GbkConversion.h"
#include "text/TextSlices.h"

namespace corvane {

const std::string_view kExclusionFileName = "排除字词.txt";

namespace {

constexpr std::string_view kExplanation =
    "# 排除字词：每行写一个字或一个词，生成的名称里凡含有其中任何一个的都不会出现。\r\n"
    "# 三种生成模式都照此排除；组合模式里被排除的组合不计入结果。\r\n"
    "# 以 # 开头的行是说明，空行不起作用。请在下面逐行添加，保存后下次生成时生效。\r\n";

// A larger file is read up to this size; no sensible list comes near it.
constexpr std::size_t kMaxFileBytes = 8u << 20;

constexpr std::string_view kFullWidthSpace = "　";

std::size_t codeOf(std::string_view character)
{
    std::size_t code = static_cast<unsigned char>(character[0]);
    if (character.size() == 2) code = code * 256u + static_cast<unsigned char>(character[1]);
    return code;
}

// Strict UTF-8 (no overlong forms, no surrogates); true only when some
// character takes more than one byte.
bool isMultibyteUtf8(std::string_view text)
{
    bool multibyte = false;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4                   ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        if (length == 3) {
            unsigned char second = static_cast<unsigned char>(text[i + 1]);
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) return false;
        }
        if (length == 4) {
            unsigned char second = static_cast<unsigned char>(text[i + 1]);
            if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) return false;
        }
        multibyte = multibyte || length > 1;
        i += length;
    }
    return multibyte;
}

bool isSpace(std::string_view character)
{
    return character == " " || character == "\t" || character == "\r" || character == kFullWidthSpace;
}

// The line without spaces (half and full width), tabs and a CR at either end.
std::string_view trimmed(std::string_view line)
{
    std::size_t begin = std::string_view::npos;
    std::size_t end = 0;
    std::size_t offset = 0;
    forEachCharacter(line, [&](std::string_view character) {
        if (!isSpace(character)) {
            if (begin == std::string_view::npos) begin = offset;
            end = offset + character.size();
        }
        offset += character.size();
    });
    return begin == std::string_view::npos ? std::string_view() : line.substr(begin, end - begin);
}

bool hasControlByte(std::string_view entry)
{
    for (char byte : entry)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) return true;
    return false;
}

}  // namespace

std::string exclusionFilePath(const std::string& directory) { return directory + gbkToUtf8(kExclusionFileName); }

bool ensureExclusionFile(const std::string& directory)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = exclusionFilePath(directory);
    if (fs::exists(fs::symlink_status(target, error))) return true;
    return ensureDirectory(directory) && replaceFileContents(target.string(), kExplanation);
}

std::vector<std::string> readExclusionList(const std::string& directory)
{
    // Plain stdio: a stream would throw on a name that is a directory.
    std::FILE* file = std::fopen(exclusionFilePath(directory).c_str(), "rb");
    if (!file) return {};
    std::string text;
    char buffer[65536];
    std::size_t count;
    while (text.size() < kMaxFileBytes && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return {};
    // A line cut by the size limit is dropped rather than read as a shorter entry.
    if (text.size() >= kMaxFileBytes) {
        std::size_t lastBreak = text.rfind('\n', kMaxFileBytes);
        text.resize(lastBreak == std::string::npos ? 0 : lastBreak);
    }
    return parseExclusionText(text);
}

std::vector<std::string> parseExclusionText(std::string_view text)
{
    std::string converted;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, 3) == kByteOrderMark) {
        converted = utf8ToGbk(text.substr(3));
        text = converted;
    } else if (!isValidGbk(text) && isMultibyteUtf8(text)) {
        converted = utf8ToGbk(text);
        text = converted;
    }

    std::vector<std::string> entries;
    std::unordered_set<std::string_view> seen;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view entry = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty() || entry.front() == '#') continue;
        if (hasControlByte(entry) || !isValidGbk(entry)) continue;
        // An entry converted from UTF-8 may hold "?" for a character GBK lacks;
        // it would match nothing the program makes, so it is kept as it is.
        if (seen.insert(entry).second) entries.emplace_back(entry);
    }
    return entries;
}

namespace {

constexpr std::uint8_t kCharacterEntry = 1;
constexpr std::uint8_t kWordStart = 2;

}  // namespace

std::uint8_t ExclusionMatcher::flagsOf(std::size_t code) const
{
    const std::size_t block = m_blockOf[code >> 8];
    return block == 0 ? 0 : m_flags[(block - 1) * 256 + (code & 0xFF)];
}

std::uint8_t& ExclusionMatcher::flagsFor(std::size_t code)
{
    std::uint16_t& block = m_blockOf[code >> 8];
    if (block == 0) {
        m_flags.resize(m_flags.size() + 256, 0);
        block = static_cast<std::uint16_t>(m_flags.size() / 256);
    }
    return m_flags[(block - 1) * 256 + (code & 0xFF)];
}

ExclusionMatcher::ExclusionMatcher(const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries) {
        std::size_t characters = 0;
        std::string_view first;
        forEachCharacter(entry, [&](std::string_view character) {
            if (characters++ == 0) first = character;
        });
        if (characters == 0) continue;
        std::uint8_t& flags = flagsFor(codeOf(first));
        if (characters == 1) {
            if (!(flags & kCharacterEntry)) ++m_characterCount;
            flags |= kCharacterEntry;
        } else {
            flags |= kWordStart;
            m_words.push_back(entry);
            m_longestWord = std::max(m_longestWord, characters);
        }
    }
    std::sort(m_words.begin(), m_words.end());
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
}

bool ExclusionMatcher::excludes(std::string_view body) const
{
    if (empty()) return false;
    // Character starts, found once; a body has a handful of characters.
    // Only a character that begins some word entry needs the word lookups.
    std::size_t starts[64];
    bool wordStart[64];
    std::size_t count = 0;
    bool longBody = false;
    std::uint8_t seen = 0;
    std::size_t offset = 0;
    forEachCharacter(body, [&](std::string_view character) {
        const std::uint8_t flags = flagsOf(codeOf(character));
        seen |= flags;
        if (count < std::size(starts)) {
            wordStart[count] = (flags & kWordStart) != 0;
            starts[count++] = offset;
        } else {
            longBody = true;
        }
        offset += character.size();
    });
    if (seen & kCharacterEntry) return true;
    if (!(seen & kWordStart)) return false;
    if (longBody) {
        // Longer than any body the modes make; search entry by entry.
        for (const std::string& word : m_words) {
            for (std::size_t at = body.find(word); at != std::string_view::npos; at = body.find(word, at + 1)) {
                std::size_t position = 0;
                bool aligned = false;
                forEachCharacter(body.substr(0, at + 1), [&](std::string_view character) {
                    if (position == at) aligned = true;
                    position += character.size();
                });
                if (aligned) return true;
            }
        }
        return false;
    }
    for (std::size_t first = 0; first < count; ++first) {
        if (!wordStart[first]) continue;
        for (std::size_t length = 2; length <= m_longestWord && first + length <= count; ++length) {
            std::size_t end = first + length < count ? starts[first + length] : body.size();
            if (std::binary_search(m_words.begin(), m_words.end(), body.substr(starts[first], end - starts[first]),
                                   std::less<>()))
                return true;
        }
    }
    return false;
}

}  // namespace corvane
