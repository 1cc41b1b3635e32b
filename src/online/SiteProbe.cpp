#include "online/SiteProbe.h"

#include "online/ContentBase.h"
#include "shell/SettingsStore.h"

namespace corvane {
namespace {

bool isSet(const std::atomic<bool>* flag) { return flag && flag->load(); }

}  // namespace

SiteProbe::SiteProbe(ContentLines lines) : SiteProbe(std::move(lines), Options{}) {}

SiteProbe::SiteProbe(ContentLines lines, Options options) : m_lines(std::move(lines)), m_options(options) {}

bool SiteProbe::probe(const std::string& baseUrl, std::string& answer, const std::atomic<bool>* cancelled)
{
    answer.clear();
    if (baseUrl.empty() || isSet(cancelled)) return false;
    std::string text = fetchUrl(versionFileUrl(baseUrl), m_options.limits, cancelled);
    if (!isContentServerAnswer(text)) return false;
    answer = std::move(text);
    return true;
}

ProbeDecision SiteProbe::probeLines(const std::atomic<bool>* cancelled)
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
            const int line = lineNumberOf(remembered, m_lines);
            if (line != 0 && probe(remembered, answer, cancelled))
                return ProbeDecision{remembered, line, std::move(answer), true};
            if (m_options.rememberChoice && !isSet(cancelled))
                settings->write(SiteSection, settingKeys::SiteAddress, "");
        }
    }
    for (int i = 0; i < 3; ++i) {
        std::string answer;
        const bool answered = probe(m_lines.urls[i], answer, cancelled);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_states[i] = {true, answered};
        }
        if (answered) return ProbeDecision{m_lines.urls[i], lineNumberOf(m_lines.urls[i], m_lines), std::move(answer), false};
    }
    return ProbeDecision{m_lines.urls[0], lineNumberOf(m_lines.urls[0], m_lines), {}, false};
}

void SiteProbe::keepDecision(const ProbeDecision& decision) const
{
    if (!m_options.rememberChoice) return;
    if (m_options.settings && !decision.rememberedAddress && !decision.versionText.empty())
        m_options.settings->write(SiteSection, settingKeys::SiteAddress, decision.contentBase);
    setContentBase(decision.contentBase);
}

ProbeDecision SiteProbe::decide()
{
    ProbeDecision decision = probeLines();
    keepDecision(decision);
    return decision;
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
