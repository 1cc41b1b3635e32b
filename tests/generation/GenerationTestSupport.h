#pragma once
// A front end that records what a run shows, and a random source that plays back chosen indexes.

#include <deque>
#include <string>
#include <vector>

#include "generation/GenerationRun.h"
#include "platform/GbkConversion.h"

namespace corvane::testing {

inline std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }
inline std::string utf8(std::string_view gbkText) { return gbkToUtf8(gbkText); }

// Every call is kept as one line (UTF-8), in order; rows are kept apart.
class RecordingFrontEnd : public RunFrontEnd {
public:
    std::vector<bool> answers;  // answers to the questions in turn; No when they run out
    std::vector<std::string> questions;
    std::vector<std::string> events;
    std::vector<CandidateName> rows;
    std::vector<std::string> captions;
    std::vector<std::string> statuses;
    std::vector<int> positions;
    bool fixedBoxesWritten = false;

    void runStarting() override { events.push_back("starting"); }
    void fixedBoxesCleaned(const std::array<std::string, 4>& fixed) override
    {
        fixedBoxesWritten = true;
        events.push_back("fixed " + utf8(fixed[0]) + "|" + utf8(fixed[1]) + "|" + utf8(fixed[2]) + "|" + utf8(fixed[3]));
    }
    void regionPrefixCleaned(const std::string& text) override { events.push_back("prefix " + utf8(text)); }
    void industrySuffixCleaned(const std::string& text) override { events.push_back("suffix " + utf8(text)); }
    bool ask(const std::string& question) override
    {
        questions.push_back(utf8(question));
        bool answer = questions.size() <= answers.size() && answers[questions.size() - 1];
        events.push_back(std::string("ask -> ") + (answer ? "yes" : "no"));
        return answer;
    }
    void listReset() override { events.push_back("reset"); }
    void progressChanged(int position) override { positions.push_back(position); }
    void captionChanged(const std::string& caption) override { captions.push_back(utf8(caption)); }
    void statusChanged(const std::string& text) override { statuses.push_back(utf8(text)); }
    void rowAdded(CandidateName&& row) override { rows.push_back(std::move(row)); }
    void runEnded() override { events.push_back("ended"); }

    std::vector<std::string> bodies() const
    {
        std::vector<std::string> result;
        for (const auto& row : rows) result.push_back(utf8(row.body()));
        return result;
    }
};

// Plays back the queued indexes (each taken modulo the count), then draws from a seed.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::size_t> script = {}, std::uint64_t seed = 1)
        : m_script(script.begin(), script.end()), m_fallback(seed)
    {
    }
    std::size_t uniformIndex(std::size_t count) override
    {
        counts.push_back(count);
        if (m_script.empty()) return m_fallback.uniformIndex(count);
        std::size_t index = m_script.front() % count;
        m_script.pop_front();
        return index;
    }
    std::vector<std::size_t> counts;  // the count of every draw, in order

private:
    std::deque<std::size_t> m_script;
    SeededRandom m_fallback;
};

inline GenerationRequest requestFor(GenerationMode mode, int nameLength, std::string_view prefixUtf8 = "苏州",
                                    std::string_view suffixUtf8 = "软件有限公司")
{
    GenerationRequest request;
    request.ownerSurname = gbk("张");
    request.ownerGivenName = gbk("三");
    request.regionPrefix = gbk(prefixUtf8);
    request.industrySuffix = gbk(suffixUtf8);
    request.nameLength = nameLength;
    request.mode = mode;
    return request;
}

}  // namespace corvane::testing
