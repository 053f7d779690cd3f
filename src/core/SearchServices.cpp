/*
 * Holds the built-in search addresses, with the first as the default. It also checks an address a
 * person types by putting a plain word in place of "%s" and parsing the result strictly.
 */
#include "core/SearchServices.h"

#include <QUrl>

namespace SearchServices {

const QList<Service> &Known()
{
    // Services people in China and elsewhere use; Bing answers in both.
    static const QList<Service> services{
        {QStringLiteral("必应"), QStringLiteral("https://www.bing.com/search?q=%s")},
        {QStringLiteral("百度"), QStringLiteral("https://www.baidu.com/s?wd=%s")},
        {QStringLiteral("搜狗"), QStringLiteral("https://www.sogou.com/web?query=%s")},
        {QStringLiteral("DuckDuckGo"), QStringLiteral("https://duckduckgo.com/?q=%s")},
        {QStringLiteral("Google"), QStringLiteral("https://www.google.com/search?q=%s")},
    };
    return services;
}

const Service &Default()
{
    // This relies on the list never being empty; the first row is the default.
    return Known().constFirst();
}

bool IsUsable(const QString &Address)
{
    if (!Address.contains(QLatin1String("%s")))
        return false;
    // "%s" is swapped for a plain letter because strict parsing rejects a percent sign not
    // followed by two hex digits.
    const QUrl url(QString(Address).replace(QLatin1String("%s"), QLatin1String("x")),
                   QUrl::StrictMode);
    return url.isValid()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty();
}

} // namespace SearchServices
