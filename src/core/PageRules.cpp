#include "core/PageRules.h"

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
    const qint64 tenths = (10 * qint64(Progress)) / ProgressMax;
    const qint64 level = tenths / 2;
    return level > Complete ? Complete : int(level);
}

} // namespace PageRules
