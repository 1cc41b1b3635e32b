#pragma once
// Carries out the update check's decision in the window: the up-to-date notice,
// the question, and the hand-over to the updater.
//
// The hand-over writes the updater's settings and opens the download address in
// the user's browser (http/https only); nothing downloaded is written or run
// here. When no browser answers, a notice offers the address to copy. Then
// handedOver() asks the program to hide its main window and end.

#include <QObject>
#include <string>

#include "online/UpdateCheck.h"

class QWidget;

namespace corvane {

class UpdateOffer : public QObject {
    Q_OBJECT
public:
    // `mainWindow` is minimised while the question is open and owns this object.
    explicit UpdateOffer(QWidget* mainWindow);

    // The check of a start (manual = false) or of the menu item "软件升级"
    // (manual = true, never forced). True when the program was handed over.
    bool checkAtStart(const VersionFileValues& values);
    bool checkOnDemand(const VersionFileValues& values);

signals:
    // The updater has its settings; the main window should hide and the program end.
    void handedOver();

private:
    bool carryOut(const UpdateDecision& decision, const std::string& downloadUrl);
    void handOver(const std::string& downloadUrl);

    QWidget* m_mainWindow;
};

}  // namespace corvane
