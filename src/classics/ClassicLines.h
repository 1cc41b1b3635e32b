#pragma once
// The lines of the classics compiled into the program (data/classics/, written
// by tools/classics/generate.js from the chinese-poetry package): every line
// with its work, its piece (poem or chapter) and author, and an index of the
// lines that hold a character. Parsed on first use, then immutable: any thread
// may read it.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// In the order of the data files; a run's draws and every lookup keep it.
enum class ClassicWork : std::uint8_t { Shijing, Chuci, Lunyu, Daxue, Zhongyong, Mengzi, Tangshi, Songci };
inline constexpr std::size_t kClassicWorkCount = 8;
using ClassicWorkSet = std::bitset<kClassicWorkCount>;

// The work's name (GBK): 诗经 楚辞 论语 大学 中庸 孟子 唐诗 宋词.
std::string_view classicWorkName(ClassicWork work);
// The work of a GBK name, if it is one of those.
std::optional<ClassicWork> classicWorkNamed(std::string_view name);
inline ClassicWorkSet allClassicWorks() { return ClassicWorkSet().set(); }

struct ClassicLine {
    std::string_view text;    // GBK, with its inner punctuation, without the closing mark
    ClassicWork work;
    std::string_view title;   // the piece below the work: 周南·关雎, 学而篇, a poem's title; may be empty
    std::string_view author;  // may be empty
};

// A character a name may take from a line: a GBK Chinese character (not a mark).
bool isClassicCharacter(std::string_view character);

class ClassicLines {
public:
    // One text per work, in the order of ClassicWork, in the data files' format:
    // "#" comments, "@title|author" starting a piece, every other line a line of it.
    explicit ClassicLines(const std::array<std::string_view, kClassicWorkCount>& texts);
    ~ClassicLines();
    ClassicLines(const ClassicLines&) = delete;
    ClassicLines& operator=(const ClassicLines&) = delete;

    // The lines compiled into the program.
    static const ClassicLines& builtIn();

    std::size_t size() const { return m_lines.size(); }
    ClassicLine line(std::uint32_t id) const;
    // The ids of a work's lines: [first, end).
    std::uint32_t workBegin(ClassicWork work) const { return m_workBegin[static_cast<std::size_t>(work)]; }
    std::uint32_t workEnd(ClassicWork work) const { return m_workBegin[static_cast<std::size_t>(work) + 1]; }

    // The ids of the lines holding the GBK character, ascending, each once;
    // empty for a text that is not one Chinese character. The index is built on
    // the first call (a few tens of milliseconds), then shared.
    std::span<const std::uint32_t> linesHolding(std::string_view character) const;

private:
    struct Record {
        std::uint32_t offset;  // into the work's text
        std::uint16_t length;
        ClassicWork work;
        std::uint32_t piece;
    };
    struct Piece {
        std::string_view title;
        std::string_view author;
    };
    struct Index;

    const Index& index() const;

    std::array<std::string_view, kClassicWorkCount> m_texts;
    std::vector<Record> m_lines;
    std::vector<Piece> m_pieces;
    std::array<std::uint32_t, kClassicWorkCount + 1> m_workBegin{};
    mutable std::once_flag m_indexOnce;
    mutable std::unique_ptr<Index> m_index;
};

}  // namespace corvane
