#include "generation/ClassicsMode.h"

#include <algorithm>
#include <array>

#include "text/TextSlices.h"

namespace corvane {
namespace {

// Particles and negations: a free slot never takes them (a name of 之乎 or
// 不莫 says nothing); a fixed character may be any.
constexpr std::string_view kNeverDrawn = "兮之乎者也矣焉哉曰而其于夫不莫无勿未非否";

bool neverDrawn(std::string_view character)
{
    for (std::size_t i = 0; i + 1 < kNeverDrawn.size(); i += 2)
        if (kNeverDrawn.substr(i, 2) == character) return true;
    return false;
}

struct LineCharacter {
    std::uint8_t offset;
    std::string_view text;
};

// Every increasing choice of positions that fits the slots; `visit` gets each.
template <typename Visit>
void forEachFit(const std::vector<LineCharacter>& characters, const std::vector<ClassicSlot>& slots, std::size_t slot,
                std::size_t from, std::array<std::size_t, 8>& chosen, Visit&& visit)
{
    if (slot == slots.size()) {
        visit(chosen);
        return;
    }
    const ClassicSlot& want = slots[slot];
    std::size_t last = characters.size() - (slots.size() - slot);  // room for the slots after this one
    for (std::size_t p = from; p <= last && p < characters.size(); ++p) {
        const LineCharacter& c = characters[p];
        if (want.joined && slot > 0 && c.offset != characters[chosen[slot - 1]].offset + 2) {
            if (c.offset > characters[chosen[slot - 1]].offset + 2) break;
            continue;
        }
        if (want.fixed.empty() ? neverDrawn(c.text) : c.text != want.fixed) continue;
        chosen[slot] = p;
        forEachFit(characters, slots, slot + 1, p + 1, chosen, visit);
    }
}

}  // namespace

std::vector<ClassicSlot> classicSlots(int nameLength, const std::array<std::string, 4>& fixedChars)
{
    std::vector<ClassicSlot> slots;
    for (int k = 1; k <= nameLength; ++k) {
        const std::string& fixed = k <= 4 ? fixedChars[static_cast<std::size_t>(k - 1)] : std::string();
        if (fixed.empty()) {
            slots.push_back({});
            continue;
        }
        bool first = true;
        forEachCharacter(fixed, [&](std::string_view character) {
            slots.push_back({std::string(character), !first});
            first = false;
        });
    }
    if (slots.size() > 8) slots.resize(8);
    return slots;
}

std::optional<ClassicDraw> drawFromLine(const ClassicLines& lines, std::uint32_t id, const std::vector<ClassicSlot>& slots,
                                        RandomSource& random)
{
    std::string_view text = lines.line(id).text;
    std::vector<LineCharacter> characters;
    forEachCharacter(text, [&](std::string_view character) {
        std::size_t offset = static_cast<std::size_t>(character.data() - text.data());
        if (offset <= 250 && isClassicCharacter(character))
            characters.push_back({static_cast<std::uint8_t>(offset), character});
    });
    if (slots.empty() || characters.size() < slots.size()) return std::nullopt;

    // In half the draws the characters follow one another, when the line allows it.
    const bool wantAdjacent = random.uniformIndex(2) == 0;
    std::array<std::size_t, 8> chosen{};
    std::array<std::size_t, 8> pick{};
    std::size_t fits = 0;
    std::size_t adjacentFits = 0;
    std::array<std::size_t, 8> adjacentPick{};
    forEachFit(characters, slots, 0, 0, chosen, [&](const std::array<std::size_t, 8>& fit) {
        // One fit kept at random among those seen (reservoir): each is equally likely.
        if (random.uniformIndex(++fits) == 0) pick = fit;
        if (!wantAdjacent) return;
        for (std::size_t k = 1; k < slots.size(); ++k)
            if (characters[fit[k]].offset != characters[fit[k - 1]].offset + 2) return;
        if (random.uniformIndex(++adjacentFits) == 0) adjacentPick = fit;
    });
    if (fits == 0) return std::nullopt;
    if (wantAdjacent && adjacentFits > 0) pick = adjacentPick;

    ClassicDraw draw;
    draw.source.line = id;
    draw.source.count = static_cast<std::uint8_t>(slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k) {
        draw.source.offsets[k] = characters[pick[k]].offset;
        draw.body.append(characters[pick[k]].text);
    }
    return draw;
}

RunOutcome runClassics(GenerationRun& run, const ClassicLines& lines)
{
    if (!beginRun(run, GenerationMode::Classics)) return RunOutcome::Stopped;
    const GenerationRequest& request = run.request;
    const std::vector<ClassicSlot> slots = classicSlots(request.nameLength, request.fixedChars);

    // The lines a draw may take, per chosen work: all of the work's lines, or
    // with fixed characters those the index lists for the rarest of them.
    std::span<const std::uint32_t> holding;
    bool narrowed = false;
    for (const ClassicSlot& slot : slots) {
        if (slot.fixed.empty()) continue;
        std::span<const std::uint32_t> found = lines.linesHolding(slot.fixed);
        if (!narrowed || found.size() < holding.size()) holding = found;
        narrowed = true;
    }
    struct Range {
        std::uint32_t begin, end;  // ids, or places in `holding` when narrowed
        bool fourBooks;
    };
    std::vector<Range> ranges;
    for (std::size_t w = 0; w < kClassicWorkCount; ++w) {
        if (!request.classicWorks.test(w)) continue;
        const ClassicWork work = static_cast<ClassicWork>(w);
        // 大学, 中庸 and 孟子 (the other books of the 四书) are drawn as one work.
        const bool fourBooks = work == ClassicWork::Daxue || work == ClassicWork::Zhongyong || work == ClassicWork::Mengzi;
        Range range{lines.workBegin(work), lines.workEnd(work), fourBooks};
        if (narrowed) {
            range.begin = static_cast<std::uint32_t>(std::lower_bound(holding.begin(), holding.end(), range.begin) - holding.begin());
            range.end = static_cast<std::uint32_t>(std::lower_bound(holding.begin(), holding.end(), range.end) - holding.begin());
        }
        if (range.end <= range.begin) continue;
        if (fourBooks && !ranges.empty() && ranges.back().fourBooks && ranges.back().end == range.begin)
            ranges.back().end = range.end;
        else
            ranges.push_back(range);
    }

    const long draws = kClassicsBodies * kClassicsDrawsPerBody;
    for (long draw = 1; draw <= draws && !ranges.empty() && run.acceptedCount < kClassicsBodies; ++draw) {
        if (run.stopped()) return RunOutcome::Stopped;
        // A work first, so a short book is drawn as often as the Tang poems.
        const Range& range = ranges[run.random.uniformIndex(ranges.size())];
        std::uint32_t place = range.begin + static_cast<std::uint32_t>(run.random.uniformIndex(range.end - range.begin));
        std::uint32_t id = narrowed ? holding[place] : place;
        std::optional<ClassicDraw> drawn = drawFromLine(lines, id, slots, run.random);
        if (!drawn) continue;
        if (acceptCandidate(run, drawn->body, drawn->source)) reportProgress(run, run.acceptedCount, kClassicsBodies);
    }
    endRun(run);
    return RunOutcome::Finished;
}

}  // namespace corvane
