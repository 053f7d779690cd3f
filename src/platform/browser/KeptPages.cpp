#include "platform/browser/KeptPages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>

namespace {

// The engine answers a print within seconds; one that never answers must not hold a quit up.
constexpr int FinishMs = 10000;
constexpr int WakeMs = 50;

// How many times each kept page is kept, and its profile, which is read when the page is first
// kept: a page may be gone by the time its profile is asked about.
struct TKept
{
    int count = 0;
    const QWebEngineProfile *profile = nullptr;
};

QHash<const QWebEnginePage *, TKept> &KeptCounts()
{
    static QHash<const QWebEnginePage *, TKept> counts;
    return counts;
}

} // namespace

TKeptPage::TKeptPage(QWebEnginePage *Page) : m_page(Page)
{
    TKept &kept = KeptCounts()[Page];
    ++kept.count;
    kept.profile = Page->profile();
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
    if (--KeptCounts()[m_page].count == 0)
        KeptCounts().remove(m_page);
    if (m_orphan)
        m_orphan->deleteLater();
}

bool TKeptPage::IsKept(const QWebEnginePage *Page)
{
    return KeptCounts().contains(Page);
}

void TKeptPage::FinishAll(const QWebEngineProfile *Profile)
{
    const auto keepsOne = [Profile] {
        const QHash<const QWebEnginePage *, TKept> &kept = KeptCounts();
        return std::any_of(kept.begin(), kept.end(),
                           [Profile](const TKept &Kept) { return Kept.profile == Profile; });
    };
    const QDeadlineTimer deadline(FinishMs);
    QTimer wake; // so that the deadline is seen when no answer comes
    wake.start(WakeMs);
    while (keepsOne() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
