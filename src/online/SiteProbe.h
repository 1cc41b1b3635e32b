#pragma once
// Chooses the content-server line for the whole run. probeLines() does the
// probing on the caller's thread (a window runs it on its background job) and
// can be cancelled from another thread; keepDecision() then makes the choice
// the program's, on the owner's thread.
//
// Probed in this order, stopping at the first that answers:
//   1. the remembered "站点地址" (when not empty and one of the three lines);
//      if it is no line or does not answer, the key is emptied and the lines
//      are tried (a server the user did not name as a line is never asked);
//   2. line 1; 3. line 2, only if line 1 failed; 4. line 3, only if line 2 failed.
// A probe is fetchUrl(base + "ver/cname.txt") judged by isContentServerAnswer;
// an empty line never answers.
//
// The decision:
//   - the remembered address answered: it is the content base, the key stays as
//     it is;
//   - a line answered: it is the content base and keepDecision writes it to
//     "站点地址";
//   - all three lines failed: line 1 is the content base (not written), and
//     there is no version text.
// keepDecision makes the decided base the program's contentBase() (ContentBase.h)
// unless the probe was told not to remember its choice.
// Then the caller checks the menu item for `lineNumber` (checkedItemFor) and
// runs readVersionFile + checkForUpdate on `versionText` (UpdateCheck.h).

#include <atomic>
#include <mutex>
#include <string>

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
    SiteProbe(const SiteProbe&) = delete;
    SiteProbe& operator=(const SiteProbe&) = delete;

    // Probes until decided. `cancelled`, when set from another thread, ends a
    // fetch at once (about a second at most); the decision is then of no use.
    // Writes nothing but the emptying of a remembered address that failed.
    ProbeDecision probeLines(const std::atomic<bool>* cancelled = nullptr);
    // Writes the chosen line to "站点地址" and makes the base contentBase(), as
    // the options say. Once per decision, on the thread that owns the settings.
    void keepDecision(const ProbeDecision& decision) const;
    // Both at once, for the command line and tests.
    ProbeDecision decide();

    const ContentLines& lines() const { return m_lines; }
    LineProbeState lineState(int lineNumber) const;  // 1..3
    // The remembered address probed in step 1 ("" when none).
    std::string rememberedAddress() const;

private:
    bool probe(const std::string& baseUrl, std::string& answer, const std::atomic<bool>* cancelled);

    const ContentLines m_lines;
    const Options m_options;

    mutable std::mutex m_mutex;  // guards everything below
    std::string m_remembered;
    LineProbeState m_states[3];
};

}  // namespace corvane
