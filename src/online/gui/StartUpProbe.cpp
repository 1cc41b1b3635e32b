#include "online/gui/StartUpProbe.h"

#include "gui/BackgroundJob.h"
#include "shell/ProductInfo.h"

namespace corvane {

StartUpProbe::StartUpProbe(ContentLines lines, SettingsStore& settings, QObject* parent)
    : QObject(parent), m_lines(std::move(lines)), m_settings(settings), m_job(new BackgroundJob(this))
{
    setObjectName(QStringLiteral("startUpProbe"));
}

// The job reads the probe: it ends before the probe goes.
StartUpProbe::~StartUpProbe() { m_job->stop(); }

void StartUpProbe::stop() { m_job->stop(); }

void StartUpProbe::start()
{
    if (m_probe) return;
    SiteProbe::Options options;
    options.settings = &m_settings;
    m_probe = std::make_unique<SiteProbe>(m_lines, options);
    SiteProbe* probe = m_probe.get();
    m_job->start(
        [this, probe](JobContext& context) {
            const ProbeDecision decision = probe->probeLines(context.cancelFlag());
            context.report([this, decision] { takeDecision(decision); });
            VersionFileValues values;
            if (context.cancelled()) return values;
            values = readVersionFile(decision.versionText, ProductVersion);
            publishStrokeCorrections(values);
            return values;
        },
        [this](VersionFileValues values) {
            m_values = std::move(values);
            m_versionFileRead = true;
            emit versionFileRead();
        });
}

void StartUpProbe::takeDecision(const ProbeDecision& decision)
{
    m_probe->keepDecision(decision);
    m_decision = decision;
    emit lineDecided(decision.lineNumber);
}

}  // namespace corvane
