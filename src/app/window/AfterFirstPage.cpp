/*
 * Starts a single-shot timer for the slow-page wait, or for zero without a first page. The first
 * document completion shortens that wait to the paint allowance, and Run calls the work once.
 */
#include "app/window/AfterFirstPage.h"

#include "page/U_WebForm.h"

#include <utility>

TAfterFirstPage::TAfterFirstPage(TFrmWeb *FirstPage, int PaintAllowanceMs,
                                 std::function<void()> Work, QObject *parent)
    : QObject(parent), m_work(std::move(Work))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TAfterFirstPage::Run);
    // With no first page, the work runs on a later pass of the event loop, never inside the
    // constructor.
    m_timer.start(FirstPage ? SlowPageMs : 0);
    if (!FirstPage)
        return;
    connect(
        FirstPage, &TFrmWeb::DocumentComplete, this,
        [this, PaintAllowanceMs] {
            // The timer is only shortened while it is still waiting.
            if (m_timer.isActive())
                m_timer.start(PaintAllowanceMs);
        },
        Qt::SingleShotConnection);
}

void TAfterFirstPage::Run()
{
    // Once only: a page that completes after the longer wait finds the timer stopped.
    if (m_work)
        std::exchange(m_work, nullptr)();
}
