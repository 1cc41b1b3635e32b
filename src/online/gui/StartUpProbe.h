#pragma once
// The content-server line probe of a desktop start, on a background job so the
// window never waits: the job probes the lines, hands the decision to the
// window's thread (lineDecided), then reads the version text and publishes its
// stroke corrections; versionFileRead() lets the update check run on the
// window's thread. Destroying the probe cancels a fetch in progress and joins.

#include <QObject>
#include <memory>
#include <optional>

#include "online/SiteProbe.h"
#include "online/UpdateCheck.h"

namespace corvane {

class BackgroundJob;

class StartUpProbe : public QObject {
    Q_OBJECT
public:
    // The probe remembers its choice in `settings`, which must outlive it.
    StartUpProbe(ContentLines lines, SettingsStore& settings, QObject* parent = nullptr);
    ~StartUpProbe() override;

    // Starts the probe; a second call does nothing.
    void start();
    // Ends a probe in progress (the program closes): nothing of it arrives afterwards.
    void stop();

    bool isDecided() const { return m_decision.has_value(); }
    const std::optional<ProbeDecision>& decision() const { return m_decision; }
    // The values read from the version text, kept for the manual update check
    // (all empty until read, and when no line answered).
    const VersionFileValues& versionValues() const { return m_values; }
    bool isVersionFileRead() const { return m_versionFileRead; }

signals:
    // The line is chosen: contentBase() holds it; `lineNumber` is 1..3, 0 for none.
    void lineDecided(int lineNumber);
    // versionValues() is filled: the automatic update check may run.
    void versionFileRead();

private:
    void takeDecision(const ProbeDecision& decision);

    ContentLines m_lines;
    SettingsStore& m_settings;
    std::unique_ptr<SiteProbe> m_probe;
    BackgroundJob* m_job;
    std::optional<ProbeDecision> m_decision;
    VersionFileValues m_values;
    bool m_versionFileRead = false;
};

}  // namespace corvane
