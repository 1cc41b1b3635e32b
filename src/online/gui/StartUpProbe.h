#pragma once
// The content-server line probe of a desktop start: the probe works on its own
// thread and a 10 ms timer asks it for its decision, so the window never waits.
// Once decided, the version text is read (and its stroke corrections
// published) on a thread of its own; then versionFileRead() lets the update
// check run on the window's thread.

#include <QObject>
#include <memory>
#include <optional>

#include "online/SiteProbe.h"
#include "online/UpdateCheck.h"

class QThread;
class QTimer;

namespace corvane {

class StartUpProbe : public QObject {
    Q_OBJECT
public:
    // The probe remembers its choice in `settings`, which must outlive it.
    StartUpProbe(ContentLines lines, SettingsStore& settings, QObject* parent = nullptr);
    // Waits for the version-file thread and gives up a probe still running.
    ~StartUpProbe() override;

    // Starts the probe and its timer; a second call does nothing.
    void start();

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
    void pollProbe();
    void readVersionText();

    ContentLines m_lines;
    SettingsStore& m_settings;
    std::unique_ptr<SiteProbe> m_probe;
    QTimer* m_timer;
    QThread* m_reader = nullptr;
    std::optional<ProbeDecision> m_decision;
    VersionFileValues m_values;
    bool m_versionFileRead = false;
    VersionFileValues m_readValues;  // written by the reader thread, taken when it has finished
};

}  // namespace corvane
