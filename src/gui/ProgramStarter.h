#pragma once
// Starts another program (a browser's opener, a calculator, a text editor) so
// that it lives on its own, and notices when it gives up at once.
//
// A desktop's opener starts fine and only then finds that no program takes the
// address; it says so by ending with an error within moments. A program that is
// still running after kWatchMilliseconds is taken to have answered.

#include <QString>
#include <QStringList>
#include <functional>

namespace corvane {

inline constexpr int kWatchMilliseconds = 10000;

// Starts `program` (a path) with `arguments` in a session of its own, so that it
// outlives this program. False when it cannot be started. When it ends with an
// error within kWatchMilliseconds, `failedLater` runs from the event loop.
bool startWatchedProgram(const QString& program, const QStringList& arguments, std::function<void()> failedLater);

}  // namespace corvane
