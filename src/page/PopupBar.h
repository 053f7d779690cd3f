#pragma once

#include "platform/controls/TNoticeBar.h"

#include <QList>
#include <QUrl>

// The bar over a page that says how many of its pop-up windows were blocked, with a button that
// opens them after all and one that puts the bar away.
class TPopupBar : public TNoticeBar
{
    Q_OBJECT

public:
    explicit TPopupBar(QWidget *parent);

    void AddBlocked(const QUrl &Url);
    int BlockedCount() const { return int(m_blocked.size()); }

Q_SIGNALS:
    void OpenRequested(const QList<QUrl> &Urls);

private:
    QList<QUrl> m_blocked;
};
