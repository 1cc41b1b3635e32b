#include "online/gui/UpdateOffer.h"

#include <QMessageBox>
#include <QWidget>

#include "gui/LinkOpener.h"
#include "gui/QtText.h"
#include "shell/ProductInfo.h"

namespace corvane {
namespace {

QString messageText(std::string_view gbk) { return toQString(gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

UpdateOffer::UpdateOffer(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("updateOffer"));
}

bool UpdateOffer::checkAtStart(const VersionFileValues& values)
{
    return carryOut(checkForUpdate(values.latestVersion, ProductVersion, false, values.forced), values.downloadUrl);
}

bool UpdateOffer::checkOnDemand(const VersionFileValues& values)
{
    return carryOut(checkForUpdate(values.latestVersion, ProductVersion, true, false), values.downloadUrl);
}

bool UpdateOffer::carryOut(const UpdateDecision& decision, const std::string& downloadUrl)
{
    switch (decision.step) {
    case UpdateStep::Nothing:
        return false;
    case UpdateStep::ReportUpToDate:
        QMessageBox::information(m_mainWindow, toQString(decision.title), messageText(decision.message));
        return false;
    case UpdateStep::AskToUpdate: {
        // Minimised while asked; No gives the window back as it was.
        const Qt::WindowStates before = m_mainWindow->windowState() & ~Qt::WindowMinimized;
        m_mainWindow->setWindowState(before | Qt::WindowMinimized);
        const auto answer = QMessageBox::question(m_mainWindow, toQString(decision.title), messageText(decision.message),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_mainWindow->setWindowState(before);
            return false;
        }
        handOver(downloadUrl);
        return true;
    }
    case UpdateStep::HandOver:
        m_mainWindow->setWindowState(m_mainWindow->windowState() | Qt::WindowMinimized);
        handOver(downloadUrl);
        return true;
    }
    return false;
}

void UpdateOffer::handOver(const std::string& downloadUrl)
{
    const std::string address = handOverToUpdater(downloadUrl);
    // The main window is minimised by now: a failure notice stands on its own,
    // and the program ends only after it was read.
    if (!address.empty()) openOutsideUrl(nullptr, toQString(address), QStringLiteral("新版本的下载页面"));
    emit handedOver();
}

}  // namespace corvane
