#include "gui/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace corvane {

bool openOutsideUrl(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
    return QDesktopServices::openUrl(address);
}

}  // namespace corvane
