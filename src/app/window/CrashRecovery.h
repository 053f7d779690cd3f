#pragma once

#include "core/OpenPagesRecord.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class TNoticeBar;
class TPageList;

// Keeps the record of the open pages current while the window runs, and offers, in a bar over
// the pages, to reopen what a run that did not end cleanly left behind.
class TCrashRecovery : public QObject
{
    Q_OBJECT

public:
    // The record is written WriteDelayMs after the pages last changed.
    TCrashRecovery(const QString &RecordPath, int WriteDelayMs, TPageList &Pages, TNoticeBar *Bar,
                   QObject *parent);

    // Shows the offer when an earlier run left pages.
    void OfferLeftPages();
    // A page opened, closed or went somewhere else.
    void PagesChanged();
    // The window closes cleanly: nothing is offered next time.
    void Finish();

private:
    void Write();
    void ReopenLeftPages();

    TOpenPagesRecord m_record;
    TPageList &m_pages;
    TNoticeBar *m_bar;
    QStringList m_left;
    QTimer m_writeTimer;
    bool m_finished = false;
};
