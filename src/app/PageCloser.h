#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TFrmWeb;

// Closes pages one after another, each once its document agrees: a page with a beforeunload
// handler asks the person first, and choosing to stay ends the whole run there. A page that
// gives no answer in time (a renderer that hangs) is taken as agreeing, so nothing can keep a
// page open for ever. With AskOnly the pages are asked but left open, as quitting needs.
// The closer deletes itself when it finishes.
class TPageCloser : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Close, AskOnly };
    static constexpr int AnswerTimeoutMs = 3000;

    TPageCloser(const QList<TFrmWeb *> &Pages, Mode Mode, QObject *parent);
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
    Mode m_mode;
    QTimer m_timeout;
};
