#pragma once
// Shared pieces of the window tests (QtTest, offscreen platform).

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "gui/ApplicationSetup.h"

namespace corvane::testing {

// Answers the next modal box with `button` once it shows, and hands its text to `seen`.
inline void answerNextMessageBox(QMessageBox::StandardButton button, std::function<void(const QMessageBox&)> seen = {})
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, button, seen]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->stop();
        timer->deleteLater();
        if (seen) seen(*box);
        if (QAbstractButton* clicked = box->button(button)) clicked->click();
        else box->done(button);
    });
    timer->start();
}

}  // namespace corvane::testing

// In a QtTest class: `static void initMain() { corvane::prepareApplicationEnvironment(); }`
