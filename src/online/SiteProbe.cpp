#include "online/SiteProbe.h"

#include <chrono>

#include "online/ContentBase.h"
#include "shell/SettingsStore.h"

namespace corvane {

SiteProbe::SiteProbe(ContentLines lines) : SiteProbe(std::move(lines), Options{}) {}

SiteProbe::SiteProbe(ContentLines lines, Options options) : m_lines(std::move(lines)), m_options(options) {}

SiteProbe::~SiteProbe()
{
    m_cancelled = true;
    if (m_worker.joinable()) m_worker.join();
}

void SiteProbe::start()
{
    if (m_worker.joinable()) return;
    m_worker = std::thread([this] { probeLines(); });
}

bool SiteProbe::probe(const std::string& baseUrl, std::string& answer)
{
    answer.clear();
    if (baseUrl.empty() || m_cancelled) return false;
    std::string text = fetchUrl(versionFileUrl(baseUrl), m_options.limits, &m_cancelled);
    if (!isContentServerAnswer(text)) return false;
    answer = std::move(text);
    return true;
}

void SiteProbe::probeLines()
{
    SettingsStore* settings = m_options.settings;
    if (settings && m_options.useRememberedAddress) {
        std::string remembered = settings->value(SiteSection, settingKeys::SiteAddress, "");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_remembered = remembered;
        }
        // Only a line of this run may be remembered: an address that is none of
        // them (an old port of the built-in service, a line since changed) could
        // be any server, and is forgotten as if it had not answered.
        if (!remembered.empty()) {
            std::string answer;
            if (lineNumberOf(remembered, m_lines) != 0 && probe(remembered, answer)) {
                ProbeDecision decision{remembered, lineNumberOf(remembered, m_lines), std::move(answer), true};
                std::lock_guard<std::mutex> lock(m_mutex);
                m_rememberedDecision = std::move(decision);
                return;
            }
            if (m_options.rememberChoice && !m_cancelled) settings->write(SiteSection, settingKeys::SiteAddress, "");
        }
    }
    for (int i = 0; i < 3; ++i) {
        std::string answer;
        bool answered = probe(m_lines.urls[i], answer);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states[i] = {true, answered};
        if (answered) {
            m_answers[i] = std::move(answer);
            if (m_chosenLine.empty()) m_chosenLine = m_lines.urls[i];
            return;
        }
        m_failed[i] = true;
    }
}

std::optional<ProbeDecision> SiteProbe::poll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_decision) return std::nullopt;
    if (m_rememberedDecision) {
        m_decision = m_rememberedDecision;
    } else if (!m_chosenLine.empty()) {
        if (m_options.rememberChoice && m_options.settings)
            m_options.settings->write(SiteSection, settingKeys::SiteAddress, m_chosenLine);
        ProbeDecision decision{m_chosenLine, lineNumberOf(m_chosenLine, m_lines), {}, false};
        for (int i = 0; i < 3; ++i)
            if (m_lines.urls[i] == m_chosenLine) {
                decision.versionText = m_answers[i];
                break;
            }
        m_decision = std::move(decision);
    } else if (m_failed[0] && m_failed[1] && m_failed[2]) {
        m_decision = ProbeDecision{m_lines.urls[0], lineNumberOf(m_lines.urls[0], m_lines), {}, false};
    }
    if (m_decision && m_options.rememberChoice) setContentBase(m_decision->contentBase);
    return m_decision;
}

ProbeDecision SiteProbe::waitForDecision()
{
    start();
    for (;;) {
        poll();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_decision) return *m_decision;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

LineProbeState SiteProbe::lineState(int lineNumber) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return (lineNumber >= 1 && lineNumber <= 3) ? m_states[lineNumber - 1] : LineProbeState{};
}

std::string SiteProbe::rememberedAddress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_remembered;
}

}  // namespace corvane
