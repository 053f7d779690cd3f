#include "app/window/CrashRecovery.h"

#include "app/pages/PageList.h"
#include "platform/controls/TNoticeBar.h"

#include <utility>

TCrashRecovery::TCrashRecovery(const QString &RecordPath, int WriteDelayMs, TPageList &Pages,
                               TNoticeBar *Bar, QObject *parent)
    : QObject(parent),
      m_record(RecordPath),
      m_pages(Pages),
      m_bar(Bar),
      // Read before this run writes its own.
      m_left(m_record.Left())
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(WriteDelayMs);
    connect(&m_writeTimer, &QTimer::timeout, this, &TCrashRecovery::Write);
    connect(&m_pages, &TPageList::PagesChanged, this, &TCrashRecovery::PagesChanged);
    connect(m_bar, &TNoticeBar::Accepted, this, &TCrashRecovery::ReopenLeftPages);
    connect(m_bar, &TNoticeBar::Dismissed, this, [this] { m_left.clear(); });
}

void TCrashRecovery::OfferLeftPages()
{
    if (m_left.isEmpty())
        return;
    m_bar->Tell(QStringLiteral("Korvani 上次没有正常退出。要重新打开当时的 %1 个网页吗？")
                    .arg(m_left.size()));
}

void TCrashRecovery::ReopenLeftPages()
{
    QStringList left = std::exchange(m_left, {});
    // The blank page of the start, still untouched, takes the first of them and stays in front.
    TFrmWeb *start = m_pages.Count() == 1 ? m_pages.PageOfTab(0) : nullptr;
    const bool reuseStart = start && start->GetPageUrl() == QLatin1String("about:blank");
    if (reuseStart)
        start->NavigatePage(left.takeFirst(), false);
    m_pages.OpenPages(left, !reuseStart);
}

void TCrashRecovery::PagesChanged()
{
    if (!m_finished)
        m_writeTimer.start();
}

void TCrashRecovery::Write()
{
    QStringList addresses;
    for (int tab = 0; tab < m_pages.Count(); ++tab)
        addresses.append(m_pages.PageOfTab(tab)->GetPageUrl());
    // A record that cannot be written costs only the offer after a crash; browsing goes on.
    m_record.Keep(addresses);
}

void TCrashRecovery::Finish()
{
    m_finished = true;
    m_writeTimer.stop();
    m_record.Finish();
}
