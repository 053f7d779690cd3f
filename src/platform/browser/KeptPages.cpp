#include "platform/browser/KeptPages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QTimer>
#include <QWebEnginePage>

namespace {

// The engine answers a print within seconds; one that never answers must not hold a quit up.
constexpr int FinishMs = 10000;
constexpr int WakeMs = 50;

QHash<const QWebEnginePage *, int> &KeptCounts()
{
    static QHash<const QWebEnginePage *, int> counts;
    return counts;
}

} // namespace

TKeptPage::TKeptPage(QWebEnginePage *Page) : m_page(Page)
{
    ++KeptCounts()[Page];
    if (QObject *owner = Page->parent()) {
        m_ownerGone = QObject::connect(owner, &QObject::destroyed, Page, [this, Page] {
            Page->setParent(nullptr);
            m_orphan = Page;
        });
    }
}

TKeptPage::~TKeptPage()
{
    QObject::disconnect(m_ownerGone);
    if (--KeptCounts()[m_page] == 0)
        KeptCounts().remove(m_page);
    if (m_orphan)
        m_orphan->deleteLater();
}

bool TKeptPage::IsKept(const QWebEnginePage *Page)
{
    return KeptCounts().contains(Page);
}

void TKeptPage::FinishAll()
{
    const QDeadlineTimer deadline(FinishMs);
    QTimer wake; // so that the deadline is seen when no answer comes
    wake.start(WakeMs);
    while (!KeptCounts().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
