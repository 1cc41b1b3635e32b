// Lint of the committed character tables (data/knowledge), read from disk: the
// shapes, sizes and counts the lookups rely on, the duplicate and first-occurrence
// rules, and the rows that must hold. Lookups here are the plain linear rules of
// the tables, so a row that reads wrongly through a character-aligned search fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/GbkConversion.h"
#include "text/TextOperations.h"

using namespace corvane;

namespace {

// Reads a table whole in binary mode, keeping its GBK bytes and CR LF ends; a file that cannot be
// opened gives an empty string, which the later size and shape checks reject.
std::string readTable(const std::string& name)
{
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/data/knowledge/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string g(const char* utf8) { return utf8ToGbk(utf8); }

unsigned byteAt(const std::string& text, std::size_t index) { return static_cast<unsigned char>(text[index]); }

// Tests the GB2312 hanzi block by bytes, lead 0xB0 to 0xF7 and trail 0xA1 to 0xFE, 72 by 94 codes;
// anything not exactly two bytes is outside.
bool isGb2312Hanzi(const std::string& character)
{
    if (character.size() != 2) return false;
    unsigned lead = byteAt(character, 0);
    unsigned trail = byteAt(character, 1);
    return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

// Level 1 is the part of that block with lead bytes 0xB0 to 0xD7.
bool isLevel1(const std::string& character) { return isGb2312Hanzi(character) && byteAt(character, 0) < 0xD8; }

// The characters of a text in order, cut character-aligned.
std::vector<std::string> charactersOf(std::string_view text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        // characterLengthAt decides whether a byte starts a one- or two-byte character, so a trail
        // byte equal to an ASCII separator stays inside its character.
        std::size_t length = characterLengthAt(text, i);
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

bool isDigits(std::string_view text)
{
    // Empty text is not digits, so an empty count field fails the shape checks.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits at every separator and keeps empty parts, so a trailing separator yields a final empty
// part: a,b, gives a, b and an empty string.
std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

// ---- the linear rules of each table

std::string after(std::string_view text, long position, std::size_t skip)
{
    // position is 1-based, as findText returns it, and the result starts just past a key of skip
    // bytes found there: position 1 with skip 5 starts at byte 5.
    return std::string(text.substr(static_cast<std::size_t>(position - 1) + skip));
}

std::string upTo(const std::string& text, const std::string& separator)
{
    // Text before the first separator, or all of it when there is none: 11|√柏 gives 11; end - 1
    // turns the 1-based position into a length.
    long end = findText(text, separator);
    return end < 0 ? text : text.substr(0, static_cast<std::size_t>(end - 1));
}

const std::string kTick = "\xA1\xCC";  // √

std::optional<int> nameCharCount(const std::string& table, const std::string& character)
{
    // The key carries the tick and the closing bar, so a character matches only where it opens an
    // entry, not inside a count.
    std::string key = kTick + character + "|";
    long position = findText(table, key);
    if (position < 0) return std::nullopt;
    return readNumberField(upTo(after(table, position, key.size()), "|"));
}

std::optional<int> traditionalCount(const std::string& table, const std::string& character)
{
    std::string key = kTick + character + "|";
    long position = findText(table, key);
    if (position < 0) return std::nullopt;
    std::string rest = after(table, position, key.size());
    long bar = findText(rest, "|");
    // bar is 1-based, so substr(bar) starts just past the bar that closes the traditional column;
    // for 东 the form 東 has 0x7C as its second byte, and the expected 8 holds only if the search
    // does not stop at that byte.
    return readNumberField(upTo(rest.substr(static_cast<std::size_t>(bar)), "|"));
}

std::optional<int> kangxiCount(const std::string& table, const std::string& character)
{
    // The first occurrence counts, so a repeated character reads its first record; the two bytes
    // after it are the count field, which may be padded by a space or end in CR.
    long position = findText(table, character);
    if (position < 0) return std::nullopt;
    return readNumberField(table.substr(static_cast<std::size_t>(position - 1) + 2, 2));
}

std::optional<int> strokeGroup(const std::string& table, const std::string& character)
{
    // The group is the last header opened before the character's first occurrence.
    long position = findText(table, character);
    if (position < 0) return std::nullopt;
    std::string before = table.substr(0, static_cast<std::size_t>(position - 1));
    long open = findLastText(before, "{");
    long close = findLastText(before, "}");
    // open and close are 1-based, so the slice runs between the braces: for {12} at the start,
    // open 1 and close 4 give substr(1, 2), which is 12.
    return readNumberField(before.substr(static_cast<std::size_t>(open), static_cast<std::size_t>(close - open - 1)));
}

const std::array<const char*, 5> kElements = {"金", "木", "水", "火", "土"};

std::string elementIn(const std::string& table, const std::string& character)
{
    // An element character is its own class; without this return, 金 would be found first as the
    // label of group 2, and the last element before that label is the 土 of group 1.
    for (const char* element : kElements) {
        if (character == g(element)) return character;
    }
    long position = findText(table, character);
    // Characters absent from the table read 未, as ① does.
    if (position < 0) return g("未");
    std::string before = table.substr(0, static_cast<std::size_t>(position - 1));
    std::string best = g("未");
    long bestPosition = -1;
    // The class is whichever of the five characters appears latest before the first occurrence,
    // whether as a label or as a member.
    for (const char* element : kElements) {
        long last = findLastText(before, g(element));
        if (last > bestPosition) {
            bestPosition = last;
            best = g(element);
        }
    }
    return best;
}

std::optional<std::string> pageOf(const std::string& table, const std::string& character)
{
    // Matches the character with its bar and takes the rest of that line, up to CR LF, as the
    // page.
    std::string key = character + "|";
    long position = findText(table, key);
    if (position < 0) return std::nullopt;
    return upTo(after(table, position, key.size()), "\r\n");
}

// ---- parsed shapes

struct StrokeEntry {
    std::string character;
    // Stays empty for the name-character list, which has no traditional column.
    std::string traditional;
    int count = 0;
};

// "√" X "|" count "|" ... or, with a traditional column, "√" X "|" T "|" count "|".
std::vector<StrokeEntry> parseStrokeList(const std::string& table, bool withTraditional, std::string& error)
{
    std::vector<StrokeEntry> entries;
    std::size_t i = 0;
    while (i < table.size()) {
        StrokeEntry entry;
        // An entry opens with the tick, a two-byte character whose lead byte is at least 0x81, and
        // a bar; the bound check precedes the byte reads, and any break stops the parse with the
        // entries read so far.
        if (table.compare(i, 2, kTick) != 0 || i + 5 > table.size() || byteAt(table, i + 2) < 0x81 ||
            table[i + 4] != '|') {
            error = "bad entry at byte " + std::to_string(i);
            return entries;
        }
        entry.character = table.substr(i + 2, 2);
        i += 5;
        if (withTraditional) {
            // The traditional form is taken by position, two bytes then a bar, so a form whose
            // second byte is 0x7C does not end the column early.
            if (i + 3 > table.size() || byteAt(table, i) < 0x81 || table[i + 2] != '|') {
                error = "bad traditional form at byte " + std::to_string(i);
                return entries;
            }
            entry.traditional = table.substr(i, 2);
            i += 3;
        }
        std::size_t bar = table.find('|', i);
        // The count runs to the next bar and must be digits without a leading zero, so 0, 07 and
        // an empty count are all errors.
        if (bar == std::string::npos || !isDigits(std::string_view(table).substr(i, bar - i)) ||
            table[i] == '0') {
            error = "bad count at byte " + std::to_string(i);
            return entries;
        }
        entry.count = std::stoi(table.substr(i, bar - i));
        i = bar + 1;
        entries.push_back(entry);
    }
    return entries;
}

// One four-byte record: the two-byte character and its raw two-byte count field.
struct KangxiRecord {
    std::string character;
    std::string field;
    int count = 0;
};

struct KangxiShape {
    std::vector<KangxiRecord> records;
    // Records followed by CR LF rather than a space.
    int lineBreaks = 0;
    // Stays empty when the whole table parses.
    std::string error;
};

KangxiShape parseKangxiList(const std::string& table)
{
    KangxiShape shape;
    std::size_t i = 0;
    while (i < table.size()) {
        // Each record needs four bytes and a two-byte character with lead byte at least 0x81.
        if (i + 4 > table.size() || byteAt(table, i) < 0x81) {
            shape.error = "bad record at byte " + std::to_string(i);
            return shape;
        }
        KangxiRecord record{table.substr(i, 2), table.substr(i + 2, 2), 0};
        const std::string& f = record.field;
        // A count field is two digits without a leading zero, one digit padded by a space on
        // either side, or one digit followed by CR where the line breaks; 哀9 with its pad and
        // separator leaves two spaces before 皑.
        bool twoDigits = isDigits(f) && f[0] != '0';
        bool padded = (f[0] == ' ' && isDigits(f.substr(1))) || (isDigits(f.substr(0, 1)) && f[1] == ' ');
        bool beforeBreak = isDigits(f.substr(0, 1)) && f[1] == '\r';
        if (!twoDigits && !padded && !beforeBreak) {
            shape.error = "bad count field at byte " + std::to_string(i + 2);
            return shape;
        }
        record.count = readNumberField(f);
        shape.records.push_back(record);
        i += 4;
        // The table ends right after a record, with no separator.
        if (i == table.size()) break;
        // After a field ending in CR the separator byte must be the LF.
        if (beforeBreak) {
            if (table[i] != '\n') {
                shape.error = "CR without LF at byte " + std::to_string(i);
                return shape;
            }
            ++shape.lineBreaks;
        } else if (table[i] != ' ') {
            shape.error = "bad separator at byte " + std::to_string(i);
            return shape;
        }
        ++i;
        // A separator with no record after it is an error.
        if (i == table.size()) shape.error = "separator after the last record";
    }
    return shape;
}

struct Section {
    // Stays empty in the unlabelled table, where a section opens with the colon alone.
    std::string element;
    std::vector<std::string> members;
};

struct Group {
    int number = 0;
    std::vector<Section> sections;
    // Sections on each content line of the group, in line order; a line of only spaces adds 0.
    std::vector<int> sectionsPerLine;
};

struct ElementShape {
    std::vector<Group> groups;
    std::string error;
};

const std::string kOpenQuote = "\xA1\xB0";   // “
const std::string kCloseQuote = "\xA1\xB1";  // ”
const std::string kColon = "\xA3\xBA";       // ：
const std::string kWideSpace = "\xA1\xA1";   // ideographic space

// Grammar of the stroke-group tables; `labelled` for the table with element labels.
ElementShape parseElementTable(const std::string& table, bool labelled)
{
    ElementShape shape;
    // The table must close with an empty line, so its last four bytes are CR LF CR LF; cutting
    // them before the split keeps a final empty part out of the grammar.
    if (table.size() < 4 || table.compare(table.size() - 4, 4, "\r\n\r\n") != 0) {
        shape.error = "does not end with an empty line";
        return shape;
    }
    std::vector<std::string> lines = split(table.substr(0, table.size() - 4), "\r\n");
    for (const std::string& line : lines) {
        // A header is a whole line of brace, digits, brace; its number is kept as read and checked
        // against the group order by the tests.
        if (line.size() >= 3 && line.front() == '{' && line.back() == '}') {
            std::string number = line.substr(1, line.size() - 2);
            if (!isDigits(number)) {
                shape.error = "bad header " + line;
                return shape;
            }
            shape.groups.push_back(Group{std::stoi(number), {}, {}});
            continue;
        }
        // Content lines belong to the latest header, so one before any header is an error.
        if (shape.groups.empty()) {
            shape.error = "section before the first header";
            return shape;
        }
        Group& group = shape.groups.back();
        int sectionsOnLine = 0;
        std::vector<std::string> characters = charactersOf(line);
        for (std::size_t k = 0; k < characters.size();) {
            const std::string& c = characters[k];
            // Ideographic and ASCII spaces separate sections and may trail to the end of a line.
            if (c == kWideSpace || c == " ") {
                ++k;
                continue;
            }
            Section section;
            if (labelled) {
                // A labelled section opens with four characters, open quote, element, close quote
                // and full-width colon; the bound check keeps characters[k + 3] in range.
                if (c != kOpenQuote || k + 3 >= characters.size() || characters[k + 2] != kCloseQuote ||
                    characters[k + 3] != kColon) {
                    shape.error = "bad label in " + gbkToUtf8(line);
                    return shape;
                }
                section.element = characters[k + 1];
                k += 4;
            } else {
                if (c != kColon) {
                    shape.error = "bad section start in " + gbkToUtf8(line);
                    return shape;
                }
                k += 1;
            }
            // Members run until a space or the opening of the next section.
            while (k < characters.size() && characters[k] != kWideSpace && characters[k] != " " &&
                   characters[k] != kOpenQuote && characters[k] != kColon) {
                // Members must be two-byte characters; an ASCII byte inside a section is an error.
                if (characters[k].size() != 2) {
                    shape.error = "single byte member in " + gbkToUtf8(line);
                    return shape;
                }
                section.members.push_back(characters[k]);
                ++k;
            }
            group.sections.push_back(section);
            ++sectionsOnLine;
        }
        group.sectionsPerLine.push_back(sectionsOnLine);
    }
    return shape;
}

struct DictionaryRow {
    std::string key;
    long page = 0;
};

std::vector<DictionaryRow> parseDictionary(const std::string& table, std::string& error)
{
    std::vector<DictionaryRow> rows;
    // The last line must end with CR LF; cutting it before the split keeps a final empty part from
    // becoming a row.
    if (table.size() < 2 || table.compare(table.size() - 2, 2, "\r\n") != 0) {
        error = "last line not closed by CR LF";
        return rows;
    }
    for (const std::string& line : split(table.substr(0, table.size() - 2), "\r\n")) {
        // The key ends at the first "|" that stands on a character boundary.
        std::size_t i = 0;
        while (i < line.size() && line[i] != '|') i += characterLengthAt(line, i);
        // The page is everything after the first bar on a character boundary.
        std::string page = i < line.size() ? line.substr(i + 1) : "";
        // A line with no such bar, or with a page that is not all digits, stops the parse with the
        // rows read so far.
        if (i >= line.size() || !isDigits(page)) {
            error = "bad line " + gbkToUtf8(line);
            return rows;
        }
        // The key is empty when a line opens with the bar.
        rows.push_back(DictionaryRow{line.substr(0, i), std::stol(page)});
    }
    return rows;
}

class CharacterTablesData : public ::testing::Test {
protected:
    // Each table is read once for the whole suite and shared by its tests through these pointers;
    // TearDownTestSuite frees them.
    static void SetUpTestSuite()
    {
        nameChars = new std::string(readTable("NameCharStrokeList.txt"));
        traditionalList = new std::string(readTable("TraditionalStrokeList.txt"));
        kangxiList = new std::string(readTable("KangxiStrokeList.txt"));
        elementTable = new std::string(readTable("ElementStrokeTable.txt"));
        groupTable = new std::string(readTable("StrokeGroupTable.txt"));
        dictionary = new std::string(readTable("DictionaryIndex.txt"));
    }
    static void TearDownTestSuite()
    {
        for (std::string* table : {nameChars, traditionalList, kangxiList, elementTable, groupTable, dictionary}) {
            delete table;
        }
    }
    static std::string* nameChars;
    static std::string* traditionalList;
    static std::string* kangxiList;
    static std::string* elementTable;
    static std::string* groupTable;
    static std::string* dictionary;
};

std::string* CharacterTablesData::nameChars = nullptr;
std::string* CharacterTablesData::traditionalList = nullptr;
std::string* CharacterTablesData::kangxiList = nullptr;
std::string* CharacterTablesData::elementTable = nullptr;
std::string* CharacterTablesData::groupTable = nullptr;
std::string* CharacterTablesData::dictionary = nullptr;

}  // namespace

TEST_F(CharacterTablesData, TablesHaveTheirExactSizes)
{
    // Byte sizes pin each table exactly, and each must be valid GBK as a whole.
    EXPECT_EQ(nameChars->size(), 13668u);
    EXPECT_EQ(traditionalList->size(), 10008u);
    EXPECT_EQ(kangxiList->size(), 17744u);
    EXPECT_EQ(elementTable->size(), 15998u);
    EXPECT_EQ(groupTable->size(), 15170u);
    EXPECT_EQ(dictionary->size(), 202408u);
    for (const std::string* table : {nameChars, traditionalList, kangxiList, elementTable, groupTable, dictionary}) {
        EXPECT_TRUE(isValidGbk(*table));
    }
}

TEST(SimplifiedStrokeArrayData, HoldsOneCountPerGb2312CodePoint)
{
    std::string text = readTable("SimplifiedStrokeArray.inc");
    std::vector<int> values;
    // Items are split on commas with spaces and LF removed; an empty item, as after a trailing
    // comma, is skipped, while any other byte such as CR fails the digit check.
    for (std::string item : split(text, ",")) {
        item.erase(std::remove_if(item.begin(), item.end(), [](char c) { return c == ' ' || c == '\n'; }),
                   item.end());
        if (item.empty()) continue;
        ASSERT_TRUE(isDigits(item)) << item;
        values.push_back(std::stoi(item));
    }
    // 72 lead bytes times 94 trail bytes give 6,768 slots.
    ASSERT_EQ(values.size(), 6768u);
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](int v) { return v >= 0 && v <= 30; }));
    // Slot of a GB2312 code: (lead - 0xB0) * 94 + (trail - 0xA1); 啊 is slot 0, and 0xD7FA is 39 *
    // 94 + 89, slot 3755.
    auto index = [](const std::string& c) { return (byteAt(c, 0) - 0xB0) * 94 + (byteAt(c, 1) - 0xA1); };
    // 0xD7FA to 0xD7FE hold no character, so their slots read 0.
    for (unsigned trail = 0xFA; trail <= 0xFE; ++trail) {
        EXPECT_EQ(values[index(std::string{'\xD7', static_cast<char>(trail)})], 0) << trail;
    }
    const std::vector<std::pair<const char*, int>> rows = {
        {"啊", 10}, {"阿", 7}, {"一", 1}, {"王", 4}, {"张", 7}, {"国", 8}, {"龙", 5}};
    for (const auto& [character, count] : rows) {
        EXPECT_EQ(values[index(g(character))], count) << character;
    }
    EXPECT_EQ(index(g("啊")), 0u);
    // With 6,763 positive values among 6,768 slots, those five are the only zeros.
    long assigned = std::count_if(values.begin(), values.end(), [](int v) { return v > 0; });
    EXPECT_EQ(assigned, 6763);
}

TEST_F(CharacterTablesData, NameCharStrokeListShape)
{
    std::string error;
    std::vector<StrokeEntry> entries = parseStrokeList(*nameChars, false, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(entries.size(), 1812u);
    std::set<std::string> seen;
    for (const StrokeEntry& entry : entries) {
        // A character may open only one entry.
        EXPECT_TRUE(seen.insert(entry.character).second) << "twice: " << gbkToUtf8(entry.character);
        EXPECT_GE(entry.count, 1);
        EXPECT_LE(entry.count, 24);
    }
    // The list is one run with no line breaks.
    EXPECT_EQ(nameChars->find_first_of("\r\n"), std::string::npos);
    // rfind at position 0 checks that the table starts with these entries.
    EXPECT_EQ(nameChars->rfind(g("√健|11|√柏|9|√金|8|√傲|13|√煜|13|"), 0), 0u);
    std::string tail = g("√罐|24|");
    EXPECT_EQ(nameChars->substr(nameChars->size() - tail.size()), tail);
}

TEST_F(CharacterTablesData, NameCharStrokeListRows)
{
    const std::vector<std::pair<const char*, int>> rows = {
        {"一", 1}, {"上", 3}, {"天", 4},  {"公", 4}, {"王", 4},  {"司", 5},  {"地", 6},  {"有", 6},  {"明", 8},
        {"技", 8}, {"星", 9}, {"科", 9},  {"海", 11}, {"限", 14}, {"系", 7},  {"健", 11}, {"傲", 13}, {"罐", 24}};
    for (const auto& [character, count] : rows) {
        EXPECT_EQ(nameCharCount(*nameChars, g(character)), count) << character;
    }
    for (const char* absent : {"轩", "松", "尸", "斥", "哎"}) {
        EXPECT_EQ(nameCharCount(*nameChars, g(absent)), std::nullopt) << absent;
    }
}

TEST_F(CharacterTablesData, TraditionalStrokeListShape)
{
    std::string error;
    std::vector<StrokeEntry> entries = parseStrokeList(*traditionalList, true, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(entries.size(), 915u);
    std::set<std::string> seen;
    int formsEndingInBar = 0;
    for (const StrokeEntry& entry : entries) {
        EXPECT_TRUE(seen.insert(entry.character).second) << "twice: " << gbkToUtf8(entry.character);
        EXPECT_NE(entry.character, entry.traditional) << gbkToUtf8(entry.character);
        EXPECT_GE(entry.count, 4);
        EXPECT_LE(entry.count, 28);
        // No character may be keyed in both stroke lists.
        EXPECT_EQ(nameCharCount(*nameChars, entry.character), std::nullopt)
            << "also a name character: " << gbkToUtf8(entry.character);
        // Counts traditional forms whose second byte is 0x7C, the byte of the bar.
        if (byteAt(entry.traditional, 1) == '|') ++formsEndingInBar;
    }
    EXPECT_EQ(formsEndingInBar, 8);
    EXPECT_EQ(traditionalList->find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(traditionalList->rfind(g("√轩|軒|10|√泽|澤|17|√荣|榮|14|√鹏|鵬|19|√松|鬆|18|"), 0), 0u);
    std::string tail = g("√鹦|鸚|28|");
    EXPECT_EQ(traditionalList->substr(traditionalList->size() - tail.size()), tail);
}

TEST_F(CharacterTablesData, TraditionalStrokeListRows)
{
    const std::vector<std::pair<const char*, std::optional<int>>> rows = {
        {"轩", 10}, {"泽", 17}, {"松", 18}, {"鹦", 28},
        {"东", 8},               // 東 ends in the byte of "|"
        {"軒", std::nullopt},    // the traditional column is never a key
        {"鬆", std::nullopt},
        {"尸", std::nullopt}, {"斥", std::nullopt}};
    for (const auto& [character, count] : rows) {
        EXPECT_EQ(traditionalCount(*traditionalList, g(character)), count) << character;
    }
    // Checks the 东 row as raw bytes too, apart from the bar search.
    EXPECT_NE(traditionalList->find(g("√东|東|8|")), std::string::npos);
}

TEST_F(CharacterTablesData, KangxiStrokeListShape)
{
    KangxiShape shape = parseKangxiList(*kangxiList);
    ASSERT_EQ(shape.error, "");
    EXPECT_EQ(shape.records.size(), 3549u);
    // Exactly one record is followed by CR LF instead of a space.
    EXPECT_EQ(shape.lineBreaks, 1);
    EXPECT_EQ(kangxiList->rfind(g("啊16 阿13 埃10 挨11 哎 8 哎11 唉10 哀9  皑15 "), 0), 0u);

    std::map<std::string, int> occurrences;
    std::set<std::string> level1;
    std::set<std::string> level2;
    int outOfOrder = 0;
    std::string highest;
    for (const KangxiRecord& record : shape.records) {
        ASSERT_TRUE(isGb2312Hanzi(record.character)) << gbkToUtf8(record.character);
        ++occurrences[record.character];
        (isLevel1(record.character) ? level1 : level2).insert(record.character);
        EXPECT_GE(record.count, 1);
        EXPECT_LE(record.count, 27);
        // std::string compares bytes as unsigned, so this counts records that sort below some
        // earlier one; exactly two do.
        if (record.character < highest) ++outOfOrder;
        highest = std::max(highest, record.character);
    }
    // 2,828 + 711 = 3,539 distinct characters in 3,549 records, so the ten characters listed below
    // each appear twice.
    EXPECT_EQ(level1.size(), 2828u);
    EXPECT_EQ(level2.size(), 711u);
    EXPECT_EQ(outOfOrder, 2);
    std::set<std::string> twice;
    for (const auto& [character, count] : occurrences) {
        EXPECT_LE(count, 2) << gbkToUtf8(character);
        if (count == 2) twice.insert(gbkToUtf8(character));
    }
    EXPECT_EQ(twice, (std::set<std::string>{"哎", "冲", "储", "传", "从", "达", "奋", "侯", "受", "岳"}));
}

TEST_F(CharacterTablesData, KangxiStrokeListRows)
{
    // The first record counts: 哎 reads 8 although a second record says 11.
    const std::vector<std::pair<const char*, std::optional<int>>> rows = {
        {"哎", 8}, {"啊", 16}, {"阿", 13}, {"皑", 15}, {"傲", 11}, {"松", 8}, {"系", 19},
        {"尸", std::nullopt}, {"斥", std::nullopt}};
    for (const auto& [character, count] : rows) {
        EXPECT_EQ(kangxiCount(*kangxiList, g(character)), count) << character;
    }
    // The record before the line break reads the same through its 2-byte field.
    long lineBreak = findText(*kangxiList, "\r\n");
    // lineBreak is the 1-based position of the CR, so the record's character starts four bytes
    // before it and its digit sits two bytes before it; the check keeps lineBreak - 4 from going
    // below zero.
    ASSERT_GT(lineBreak, 3);
    std::string character = kangxiList->substr(static_cast<std::size_t>(lineBreak - 4), 2);
    EXPECT_EQ(kangxiCount(*kangxiList, character), readNumberField(kangxiList->substr(lineBreak - 2, 1)));
}

TEST_F(CharacterTablesData, ElementStrokeTableGrammar)
{
    ElementShape shape = parseElementTable(*elementTable, true);
    ASSERT_EQ(shape.error, "");
    ASSERT_EQ(shape.groups.size(), 30u);
    const std::string order = g("金木水火土");
    int sections = 0;
    for (std::size_t n = 0; n < shape.groups.size(); ++n) {
        const Group& group = shape.groups[n];
        // Headers run 1 to 30 in order.
        EXPECT_EQ(group.number, static_cast<int>(n) + 1);
        long last = -1;
        for (const Section& section : group.sections) {
            long position = findText(order, section.element);
            ASSERT_GT(position, 0) << gbkToUtf8(section.element);
            // Positions must rise, so sections keep the order 金木水火土 and each element opens at most
            // one section per group.
            EXPECT_GT(position, last) << "sections out of order in group " << group.number;
            last = position;
            EXPECT_FALSE(section.members.empty()) << "group " << group.number;
            ++sections;
        }
        // Groups 1 to 25 put at most one section on each line; groups 26 to 30 put two or three
        // side by side on their widest line.
        int widest = *std::max_element(group.sectionsPerLine.begin(), group.sectionsPerLine.end());
        if (group.number < 26) {
            EXPECT_EQ(widest, 1) << "group " << group.number;
        } else {
            EXPECT_GE(widest, 2) << "group " << group.number;
            EXPECT_LE(widest, 3) << "group " << group.number;
        }
    }
    EXPECT_EQ(sections, 138);
    auto elementsOf = [](const Group& group) {
        std::string elements;
        for (const Section& section : group.sections) elements += section.element;
        return gbkToUtf8(elements);
    };
    EXPECT_EQ(elementsOf(shape.groups[0]), "土");
    EXPECT_EQ(elementsOf(shape.groups[1]), "金水火土");

    std::string beginning = g("{1}\r\n“土”：一乙\r\n{2}\r\n“金”：匕刀人入厶\r\n“水”：勹卜乜\r\n“火”：刁丁二力了\r\n"
                              "“土”：又\r\n{3}\r\n“金”：才叉亍川寸千刃三上尸士夕小\r\n");
    EXPECT_EQ(elementTable->rfind(beginning, 0), 0u);
    std::string group29 = g("{29}\r\n“金”：镙　　“火”：躏骊　　“土”：鹳");
    long at = findText(*elementTable, group29);
    ASSERT_GT(at, 0);
    std::string rest = elementTable->substr(static_cast<std::size_t>(at - 1) + group29.size());
    // Group 29's line ends in trailing ASCII spaces, and the next line is the header of group 30.
    EXPECT_EQ(rest.substr(0, rest.find("\r\n")).find_first_not_of(" "), std::string::npos);
    EXPECT_EQ(rest.substr(rest.find("\r\n"), 6), "\r\n{30}");
}

TEST_F(CharacterTablesData, ElementStrokeTableMembers)
{
    ElementShape shape = parseElementTable(*elementTable, true);
    ASSERT_EQ(shape.error, "");
    std::map<std::string, std::vector<int>> groupsOf;
    std::map<std::string, std::string> firstClass;
    int entries = 0;
    for (const Group& group : shape.groups) {
        for (const Section& section : group.sections) {
            for (const std::string& member : section.members) {
                ++entries;
                groupsOf[member].push_back(group.number);
                // emplace keeps the class of the first section a member appears in.
                firstClass.emplace(member, section.element);
            }
        }
    }
    EXPECT_EQ(entries, 7190);
    // 7,190 slots against 7,159 distinct characters leave 31 extra slots: 29 repeated characters
    // stand twice and 泛 three times.
    EXPECT_EQ(groupsOf.size(), 7159u);
    int outside = 0;
    int repeated = 0;
    int separatorBytes = 0;
    for (const auto& [member, groups] : groupsOf) {
        if (!isGb2312Hanzi(member)) ++outside;
        if (groups.size() > 1) ++repeated;
        unsigned trail = byteAt(member, 1);
        // Counts members whose second byte equals a bar or a brace; charactersOf keeps each of
        // them whole.
        if (trail == '|' || trail == '{' || trail == '}') ++separatorBytes;
    }
    // Every GB2312 hanzi but the 41 bare components stands in the table, so 437
    // members from outside GB2312 make up the 7,159.
    EXPECT_EQ(outside, 437);
    EXPECT_EQ(repeated, 30);
    EXPECT_EQ(separatorBytes, 10);
    EXPECT_EQ(groupsOf[g("泛")].size(), 3u);
    EXPECT_EQ(groupsOf[g("干")], (std::vector<int>{3, 13}));

    // The element characters stand as members under their own class.
    const std::vector<std::pair<const char*, int>> ownClass = {{"土", 3}, {"木", 4}, {"水", 4}, {"火", 4}, {"金", 8}};
    for (const auto& [element, group] : ownClass) {
        // Each element character stands in exactly one group, under its own label.
        EXPECT_EQ(groupsOf[g(element)], std::vector<int>{group}) << element;
        EXPECT_EQ(firstClass[g(element)], g(element)) << element;
    }

    // Class totals by first occurrence stay close to 木 1,844, 水 1,600,
    // 金 1,526, 火 1,390 and 土 799 with the rules of tools/knowledge.
    std::map<std::string, int> totals;
    for (const auto& [member, element] : firstClass) ++totals[gbkToUtf8(element)];
    const std::map<std::string, int> aims = {{"木", 1844}, {"水", 1600}, {"金", 1526}, {"火", 1390}, {"土", 799}};
    for (const auto& [element, aim] : aims) {
        // The tolerance is a tenth of the aim in integer division, so 799 allows 79 either way.
        EXPECT_NEAR(totals[element], aim, aim / 10) << element;
    }
}

TEST_F(CharacterTablesData, ElementAndGroupRows)
{
    const std::vector<std::pair<const char*, const char*>> elements = {
        {"一", "土"}, {"刀", "金"}, {"勹", "水"}, {"丁", "火"}, {"干", "木"}, {"天", "火"}, {"地", "土"},
        {"金", "金"}, {"木", "木"}, {"镙", "金"}, {"躏", "火"}, {"骊", "火"}, {"鹳", "土"}, {"①", "未"}};
    for (const auto& [character, element] : elements) {
        EXPECT_EQ(gbkToUtf8(elementIn(*elementTable, g(character))), element) << character;
    }
    const std::vector<std::pair<const char*, std::optional<int>>> groups = {
        {"一", 1}, {"刀", 2}, {"干", 3}, {"尸", 3}, {"斥", 5}, {"骊", 29}, {"①", std::nullopt}};
    for (const auto& [character, group] : groups) {
        EXPECT_EQ(strokeGroup(*groupTable, g(character)), group) << character;
        // Both tables must give the same group, since they differ only in their labels.
        EXPECT_EQ(strokeGroup(*elementTable, g(character)), group) << character;
    }
}

TEST_F(CharacterTablesData, StrokeGroupTableIsTheElementTableWithoutLabels)
{
    std::string expected = *elementTable;
    for (const char* element : kElements) {
        // Removing each quoted label leaves the colon that opens the section, which is the
        // unlabelled grammar.
        expected = deleteAllText(expected, kOpenQuote + g(element) + kCloseQuote);
    }
    EXPECT_TRUE(expected == *groupTable);
    EXPECT_EQ(groupTable->rfind(g("{1}\r\n：一乙\r\n{2}\r\n：匕刀人入厶\r\n"), 0), 0u);
    ElementShape shape = parseElementTable(*groupTable, false);
    EXPECT_EQ(shape.error, "");
    EXPECT_EQ(shape.groups.size(), 30u);
}

TEST_F(CharacterTablesData, DictionaryIndexShape)
{
    std::string error;
    std::vector<DictionaryRow> rows = parseDictionary(*dictionary, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(rows.size(), 21082u);
    int doubleByte = 0;
    int withBarByte = 0;
    int ascii = 0;
    int doubleSlash = 0;
    int empty = 0;
    std::set<std::string> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& key = rows[i].key;
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << gbkToUtf8(key);
        // The one line that opens with a bar gives the empty key.
        if (key.empty()) {
            ++empty;
        } else if (key == "//") {
            ++doubleSlash;
        } else if (key.size() == 1) {
            EXPECT_LT(byteAt(key, 0), 0x80u);
            ++ascii;
        } else {
            ASSERT_EQ(key.size(), 2u) << gbkToUtf8(key);
            ASSERT_GE(byteAt(key, 0), 0x81u);
            ++doubleByte;
            // Keys whose second byte is 0x7C stay whole because the split looks for the bar only
            // on character boundaries.
            if (byteAt(key, 1) == '|') ++withBarByte;
        }
        if (i > 0) {
            // Pages fall strictly from line to line, 25,725 first and 1,604 last.
            EXPECT_LT(rows[i].page, rows[i - 1].page) << "line " << i + 1;
        }
    }
    // 21,066 + 14 + 1 + 1 = 21,082 rows.
    EXPECT_EQ(doubleByte, 21066);
    EXPECT_EQ(withBarByte, 116);
    EXPECT_EQ(ascii, 14);
    EXPECT_EQ(doubleSlash, 1);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(rows.front().page, 25725);
    EXPECT_EQ(rows.back().page, 1604);
    EXPECT_EQ(dictionary->rfind(g("♀|25725\r\nㄛ|25723\r\n//|25722\r\n∪|25721\r\n"), 0), 0u);
}

TEST_F(CharacterTablesData, DictionaryIndexRows)
{
    const std::vector<std::pair<const char*, std::optional<std::string>>> rows = {
        {"王", "13280"}, {"张", "5037"}, {"公", "1758"}, {"司", "5371"},
        {"羭", "25574"},  // its second byte is that of "|"
        {"①", std::nullopt}};
    for (const auto& [character, page] : rows) {
        EXPECT_EQ(pageOf(*dictionary, g(character)), page) << character;
    }
}

TEST(TraditionalCharacterTableData, MapsGb2312CharactersOneToOne)
{
    std::string table = readTable("TraditionalCharacterTable.txt");
    // Every line is six bytes, simplified, traditional, CR LF, so the size is a multiple of 6.
    ASSERT_EQ(table.size() % 6, 0u);
    std::map<std::string, std::string> mapping;
    std::string previous;
    for (std::size_t i = 0; i < table.size(); i += 6) {
        std::string simplified = table.substr(i, 2);
        std::string traditional = table.substr(i + 2, 2);
        ASSERT_EQ(table.substr(i + 4, 2), "\r\n") << "line " << i / 6 + 1;
        EXPECT_TRUE(isGb2312Hanzi(simplified)) << "line " << i / 6 + 1;
        // Strictly rising keys keep the file sorted by bytes and free of duplicates.
        EXPECT_GT(simplified, previous) << gbkToUtf8(simplified);
        EXPECT_TRUE(byteAt(traditional, 0) >= 0x81 && isValidGbk(traditional)) << gbkToUtf8(simplified);
        EXPECT_NE(simplified, traditional);
        previous = simplified;
        mapping[simplified] = traditional;
    }
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"钟", "鐘"}, {"东", "東"}, {"轩", "軒"}, {"国", "國"}, {"龙", "龍"}, {"发", "發"}, {"为", "為"}};
    for (const auto& [simplified, traditional] : rows) {
        EXPECT_EQ(gbkToUtf8(mapping[g(simplified)]), traditional) << simplified;
    }
    // Characters that do not change have no line.
    for (const char* unchanged : {"王", "明", "一"}) {
        EXPECT_EQ(mapping.count(g(unchanged)), 0u) << unchanged;
    }
}

TEST(PinyinTableData, HoldsEveryGb2312HanziWithUpToThreeReadings)
{
    std::string table = readTable("PinyinTable.txt");
    ASSERT_GE(table.size(), 2u);
    ASSERT_EQ(table.substr(table.size() - 2), "\r\n");
    // The empty initial lets a reading start with its final, as 啊 does.
    const std::set<std::string> initials = {"",  "b", "p", "m", "f", "d", "t",  "n",  "l",  "g",  "k", "h",
                                            "j", "q", "x", "r", "z", "c", "s", "zh", "ch", "sh", "y", "w"};
    std::map<std::string, std::vector<std::string>> readings;
    std::string previous;
    for (const std::string& line : split(table.substr(0, table.size() - 2), "\r\n")) {
        std::string character = line.substr(0, 2);
        ASSERT_TRUE(isGb2312Hanzi(character)) << line;
        ASSERT_EQ(line[2], '|') << gbkToUtf8(line);
        EXPECT_GT(character, previous);
        previous = character;
        std::vector<std::string> fields = split(line.substr(3), "|");
        // Fields alternate initial and final, one pair per reading, so 2, 4 or 6 fields mean one
        // to three readings.
        ASSERT_TRUE(fields.size() == 2 || fields.size() == 4 || fields.size() == 6) << gbkToUtf8(line);
        std::set<std::string> distinct;
        for (std::size_t k = 0; k < fields.size(); k += 2) {
            EXPECT_EQ(initials.count(fields[k]), 1u) << gbkToUtf8(line);
            EXPECT_FALSE(fields[k + 1].empty()) << gbkToUtf8(line);
            EXPECT_TRUE(std::all_of(fields[k + 1].begin(), fields[k + 1].end(),
                                    [](char c) { return c >= 'a' && c <= 'z'; }))
                << gbkToUtf8(line);
            // A line may not repeat a reading.
            EXPECT_TRUE(distinct.insert(fields[k] + fields[k + 1]).second) << gbkToUtf8(line);
            readings[character].push_back(fields[k] + "|" + fields[k + 1]);
        }
    }
    // Each of the 6,763 GB2312 hanzi has its own line.
    EXPECT_EQ(readings.size(), 6763u);
    const std::vector<std::pair<const char*, const char*>> firstReadings = {
        {"中", "zh|ong"}, {"绿", "l|v"}, {"女", "n|v"}, {"啊", "|a"},  {"地", "d|i"},
        {"卜", "b|u"},    {"王", "w|ang"}, {"张", "zh|ang"}, {"二", "|er"}, {"一", "y|i"}};
    for (const auto& [character, reading] : firstReadings) {
        ASSERT_FALSE(readings[g(character)].empty()) << character;
        EXPECT_EQ(readings[g(character)].front(), reading) << character;
    }
    EXPECT_GE(readings[g("行")].size(), 2u);
}
