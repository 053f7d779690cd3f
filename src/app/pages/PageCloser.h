#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TFrmWeb;

// Asks pages one after another whether they may be closed: a page with a beforeunload handler
// asks the person, and choosing to stay ends the run there. A page that gives no answer in time
// (a renderer that hangs) is taken as agreeing, so nothing can keep a page open for ever. The
// pages are left open: the caller closes them once all agreed, so that a "stay" on the last page
// costs none of the others. It deletes itself when it finishes.
class TPageCloser : public QObject
{
    Q_OBJECT

public:
    static constexpr int AnswerTimeoutMs = 3000;

    TPageCloser(const QList<TFrmWeb *> &Pages, QObject *parent);
    void Start();

Q_SIGNALS:
    // AllAgreed is false when the person chose to stay on one of the pages.
    void Finished(bool AllAgreed);

private:
    void AskNext();
    void Agreed();
    void Finish(bool AllAgreed);
    void Release(TFrmWeb *Page);
    void AnswerTimedOut();

    QList<QPointer<TFrmWeb>> m_pages;
    QPointer<TFrmWeb> m_current;
    QTimer m_timeout;
};
