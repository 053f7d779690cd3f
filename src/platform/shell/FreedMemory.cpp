#include "platform/shell/FreedMemory.h"

#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Someone closing page after page for long still gets memory back now and then.
constexpr int LongestWaitMs = 30000;

void ReturnToTheSystem()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

TFreedMemory::TFreedMemory(int QuietMs, QObject *Parent) : QObject(Parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    // Going through every pool of the C library takes a while; the window must not wait.
    connect(&m_quiet, &QTimer::timeout, this,
            [] { QThreadPool::globalInstance()->start(ReturnToTheSystem); });
}

void TFreedMemory::PageClosed()
{
    if (!m_quiet.isActive())
        m_waiting.start();
    if (m_waiting.elapsed() < LongestWaitMs)
        m_quiet.start();
}
