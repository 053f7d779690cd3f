/*
 * Works through a queue of guarded page pointers one page at a time. AskNext takes the next live
 * page, connects its answer signals and starts the timeout, and each agreement moves on to the
 * next page. Finish disconnects the current page, reports the result and schedules the closer's
 * deletion.
 */
#include "app/pages/PageCloser.h"

#include "page/U_WebForm.h"

TPageCloser::TPageCloser(const QList<TFrmWeb *> &Pages, QObject *parent) : QObject(parent)
{
    for (TFrmWeb *page : Pages)
        m_pages.append(page);
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(AnswerTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &TPageCloser::AnswerTimedOut);
}

void TPageCloser::Start()
{
    AskNext();
}

void TPageCloser::AskNext()
{
    m_current.clear();
    // A page destroyed before its turn comes out of the queue as null and is skipped.
    while (!m_current && !m_pages.isEmpty())
        m_current = m_pages.takeFirst();
    if (!m_current) {
        Finish(true);
        return;
    }
    // Gone by another way (its tab double-clicked, a script closing it) is as good as agreed.
    connect(m_current, &QObject::destroyed, this, &TPageCloser::AskNext, Qt::QueuedConnection);
    connect(m_current, &TFrmWeb::CloseAgreed, this, &TPageCloser::Agreed);
    connect(m_current, &TFrmWeb::CloseRefused, this, [this] { Finish(false); });
    m_timeout.start();
    m_current->AskToClose();
}

void TPageCloser::Agreed()
{
    m_timeout.stop();
    Release(m_current);
    AskNext();
}

void TPageCloser::AnswerTimedOut()
{
    // While the page still reports it is asking to leave, the wait starts over, so the person's
    // answer is never cut short.
    if (m_current && m_current->IsAskingToLeave())
        m_timeout.start();
    else if (m_current)
        Agreed();
}

void TPageCloser::Release(TFrmWeb *Page)
{
    disconnect(Page, nullptr, this, nullptr);
}

void TPageCloser::Finish(bool AllAgreed)
{
    m_timeout.stop();
    if (m_current)
        Release(m_current);
    m_pages.clear();
    Q_EMIT Finished(AllAgreed);
    deleteLater();
}
