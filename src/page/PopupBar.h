#pragma once

#include <QFrame>
#include <QList>
#include <QUrl>

class QLabel;

// The bar over a page that says how many of its pop-up windows were blocked, with a button that
// opens them after all and one that puts the bar away.
class TPopupBar : public QFrame
{
    Q_OBJECT

public:
    explicit TPopupBar(QWidget *parent);

    void AddBlocked(const QUrl &Url);
    int BlockedCount() const { return int(m_blocked.size()); }

Q_SIGNALS:
    void OpenRequested(const QList<QUrl> &Urls);

private:
    void Dismiss();

    QLabel *m_text;
    QList<QUrl> m_blocked;
};
