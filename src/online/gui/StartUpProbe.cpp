#include "online/gui/StartUpProbe.h"

#include <QThread>
#include <QTimer>

#include "shell/ProductInfo.h"

namespace corvane {
namespace {

constexpr int kPollMilliseconds = 10;

}  // namespace

StartUpProbe::StartUpProbe(ContentLines lines, SettingsStore& settings, QObject* parent)
    : QObject(parent), m_lines(std::move(lines)), m_settings(settings), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("startUpProbe"));
    m_timer->setInterval(kPollMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &StartUpProbe::pollProbe);
}

StartUpProbe::~StartUpProbe()
{
    if (m_reader) {
        m_reader->wait();
        delete m_reader;
    }
}

void StartUpProbe::start()
{
    if (m_probe) return;
    SiteProbe::Options options;
    options.settings = &m_settings;
    m_probe = std::make_unique<SiteProbe>(m_lines, options);
    m_probe->start();
    m_timer->start();
}

void StartUpProbe::pollProbe()
{
    std::optional<ProbeDecision> decision = m_probe->poll();
    if (!decision) return;
    m_timer->stop();
    m_decision = std::move(decision);
    emit lineDecided(m_decision->lineNumber);
    readVersionText();
}

void StartUpProbe::readVersionText()
{
    m_reader = QThread::create([this, text = m_decision->versionText] {
        m_readValues = readVersionFile(text, ProductVersion);
        publishStrokeCorrections(m_readValues);
    });
    connect(m_reader, &QThread::finished, this, [this] {
        m_values = std::move(m_readValues);
        m_versionFileRead = true;
        emit versionFileRead();
    });
    m_reader->start();
}

}  // namespace corvane
