#pragma once

#include <QString>
#include <QUrl>

// Where a page reports what the person visited. The history store implements it; the pages only
// report, and the store decides what it keeps (it leaves out internal and error pages).
class IHistoryRecorder
{
public:
    // A top-level navigation that completed, with the page's title as far as it is known.
    virtual void RecordVisit(const QUrl &Url, const QString &Title) = 0;
    // The title of a page whose visit was already reported became known or changed.
    virtual void RecordTitle(const QUrl &Url, const QString &Title) = 0;

protected:
    ~IHistoryRecorder() = default;
};
