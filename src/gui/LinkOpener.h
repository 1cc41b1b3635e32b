#pragma once
// Opens outside addresses in the user's own programs.

#include <QString>

namespace corvane {

// An http or https address in the default browser; false (and nothing opened)
// for any other scheme, so a link can never start a local program.
bool openOutsideUrl(const QString& url);

}  // namespace corvane
