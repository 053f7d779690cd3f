/*
 * Small page rules with no shared state; each function works only from its arguments.
 */
#include "core/PageRules.h"

#include <QFileInfo>
#include <QUrl>
#include <QtGlobal>

namespace PageRules {

bool FilterDisplayAddress(QString &Address)
{
    if (Address.left(3).compare(QLatin1String("res"), Qt::CaseInsensitive) == 0)
        return false;
    if (Address.isEmpty())
        return false;
    Address.remove(QLatin1String("#top"), Qt::CaseInsensitive);
    return true;
}

int TabImageLevel(int Progress, int ProgressMax)
{
    constexpr int Complete = 4;
    if (ProgressMax == 0 || Progress == 0)
        return Complete;
    // Widened so 10 × Progress cannot overflow. 3 of 5 gives 6 tenths, level 3; 5 of 5 gives level
    // 5, held to 4.
    const qint64 tenths = (10 * qint64(Progress)) / ProgressMax;
    const qint64 level = tenths / 2;
    return level > Complete ? Complete : int(level);
}

namespace {

// The engine titles a page without a title of its own with its address, shown without an
// "http://" in front.
bool IsMadeFromAddress(const QString &Title, const QUrl &Url)
{
    // Both the encoded and the display form are tried, whole and with the part through "://" cut
    // off.
    for (const QString &form : {Url.toString(), Url.toDisplayString()}) {
        const qsizetype rest = form.indexOf(QLatin1String("://"));
        if (Title == form || (rest > 0 && Title == form.mid(rest + 3)))
            return true;
    }
    return false;
}

} // namespace

QString SaveName(const QString &Title, const QString &Address)
{
    const QUrl url(Address);
    if (!Title.isEmpty() && !IsMadeFromAddress(Title, url))
        return Title;
    // Only the last extension goes: "/docs/a.tar.gz" gives "a.tar".
    const QString last = QFileInfo(url.path()).completeBaseName();
    if (!last.isEmpty())
        return last;
    return url.host().isEmpty() ? Title : url.host();
}

} // namespace PageRules
