/*
 * Converts between GBK and QString through UTF-8 in both directions, passing explicit byte sizes
 * rather than relying on a terminating zero.
 */
#include "gui/QtText.h"

#include "platform/GbkConversion.h"

namespace corvane {

QString toQString(std::string_view gbk)
{
    std::string utf8 = gbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toGbk(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    return utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace corvane
