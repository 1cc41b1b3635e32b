#pragma once
// Chooses the content-server line for the whole run, without ever blocking the
// caller's thread.
//
// A worker thread probes, in this order, stopping at the first that answers:
//   1. the remembered "站点地址" (when not empty and one of the three lines);
//      if it is no line or does not answer, the key is emptied and the lines
//      are tried (a server the user did not name as a line is never asked);
//   2. line 1; 3. line 2, only if line 1 failed; 4. line 3, only if line 2 failed.
// A probe is fetchUrl(base + "ver/cname.txt") judged by isContentServerAnswer;
// an empty line never answers.
//
// The GUI calls poll() from a 10 ms timer. poll() returns the decision exactly
// once and then nothing:
//   - the remembered address answered: it is the content base, the key stays as
//     it is;
//   - a line answered: it is the content base and is written to "站点地址";
//   - all three lines failed: line 1 is the content base (not written), and
//     there is no version text.
// The decided base becomes the program's contentBase() (ContentBase.h) unless
// the probe was told not to remember its choice.
// Then the caller stops its timer, checks the menu item for `lineNumber`
// (checkedItemFor), and on a thread of its own runs readVersionFile +
// checkForUpdate on `versionText` (UpdateCheck.h).
//
// The destructor cancels a fetch in progress and waits for the worker (about a
// second at most).

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "online/ContentLines.h"
#include "online/FetchUrl.h"

namespace corvane {

class SettingsStore;

struct ProbeDecision {
    std::string contentBase;
    int lineNumber = 0;           // the line contentBase equals, 0 for none (lineNumberOf)
    std::string versionText;      // the chosen line's answer; "" when all failed
    bool rememberedAddress = false;  // chosen because the remembered "站点地址" answered
};

// What the worker found for one line, for reports.
struct LineProbeState {
    bool probed = false;
    bool answered = false;
};

class SiteProbe {
public:
    struct Options {
        // The settings that hold "站点地址"; without them nothing is remembered.
        SettingsStore* settings = nullptr;
        bool useRememberedAddress = true;  // step 1 above
        // Write/empty "站点地址" and set contentBase(); off for a check from the command line.
        bool rememberChoice = true;
        FetchLimits limits;
    };

    explicit SiteProbe(ContentLines lines);
    SiteProbe(ContentLines lines, Options options);
    ~SiteProbe();
    SiteProbe(const SiteProbe&) = delete;
    SiteProbe& operator=(const SiteProbe&) = delete;

    // Starts the worker thread; a second call does nothing.
    void start();
    // The timer's tick: the decision once it is made (exactly once), else nullopt.
    std::optional<ProbeDecision> poll();
    // Polls every 10 ms until decided and returns the decision, also when an
    // earlier poll() already returned it (for the command line and tests).
    ProbeDecision waitForDecision();

    const ContentLines& lines() const { return m_lines; }
    LineProbeState lineState(int lineNumber) const;  // 1..3
    // The remembered address probed in step 1 ("" when none).
    std::string rememberedAddress() const;

private:
    void probeLines();
    bool probe(const std::string& baseUrl, std::string& answer);

    const ContentLines m_lines;
    const Options m_options;
    std::thread m_worker;
    std::atomic<bool> m_cancelled{false};

    mutable std::mutex m_mutex;  // guards everything below
    std::string m_remembered;
    std::optional<ProbeDecision> m_rememberedDecision;
    std::string m_chosenLine;
    std::string m_answers[3];
    LineProbeState m_states[3];
    bool m_failed[3] = {false, false, false};
    std::optional<ProbeDecision> m_decision;  // set once, by the first poll() that decides
};

}  // namespace corvane
