/*
 * Collects the addresses of blocked pop-ups and shows their count. Accepting emits them and
 * empties the list; dismissing only empties it.
 */
#include "page/PopupBar.h"

#include <utility>

TPopupBar::TPopupBar(QWidget *parent) : TNoticeBar(QStringLiteral("打开这些窗口(&O)"), parent)
{
    setObjectName(QStringLiteral("PopupBar"));
    setAccessibleName(QStringLiteral("弹出窗口已阻止"));
    // std::exchange hands out the list and empties it in one step, so the next block counts from
    // one.
    connect(this, &TNoticeBar::Accepted, this,
            [this] { Q_EMIT OpenRequested(std::exchange(m_blocked, {})); });
    connect(this, &TNoticeBar::Dismissed, this, [this] { m_blocked.clear(); });
}

void TPopupBar::AddBlocked(const QUrl &Url)
{
    m_blocked.append(Url);
    Tell(QStringLiteral("已阻止此网页打开的 %1 个弹出窗口。").arg(m_blocked.size()));
}
