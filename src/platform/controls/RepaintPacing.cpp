#include "platform/controls/RepaintPacing.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace RepaintPacing {

namespace {
class TPacer : public QObject
{
public:
    explicit TPacer(QObject *parent) : QObject(parent)
    {
        m_interval.setSingleShot(true);
        m_interval.setInterval(IntervalMs);
        connect(&m_interval, &QTimer::timeout, this, &TPacer::PaintGathered);
    }

    void Request(QWidget *Widget, const QRect &Area)
    {
        const QRect area = Area.isEmpty() ? Widget->rect() : Area;
        if (m_holds == 0 && !m_interval.isActive()) {
            Widget->update(area);
            m_interval.start();
            return;
        }
        Pending &pending = m_pending[Widget];
        pending.widget = Widget;
        pending.region += area;
    }

    void Hold() { ++m_holds; }

    void Release()
    {
        // A hold can outlive a pacer that went with its application.
        if (m_holds == 0)
            return;
        if (--m_holds == 0 && !m_interval.isActive())
            PaintGathered();
    }

private:
    struct Pending
    {
        QPointer<QWidget> widget;
        QRegion region;
    };

    void PaintGathered()
    {
        if (m_holds > 0 || m_pending.isEmpty())
            return;
        const QHash<const QWidget *, Pending> pending = std::exchange(m_pending, {});
        for (const Pending &each : pending) {
            if (each.widget)
                each.widget->update(each.region);
        }
        m_interval.start();
    }

    QTimer m_interval;
    int m_holds = 0;
    // Keyed by address only: a widget that is gone is skipped through its guarded pointer.
    QHash<const QWidget *, Pending> m_pending;
};

TPacer &Pacer()
{
    // Owned by the application, so it goes with the widgets it paces.
    static QPointer<TPacer> pacer;
    if (!pacer)
        pacer = new TPacer(QCoreApplication::instance());
    return *pacer;
}
} // namespace

void Request(QWidget *Widget, const QRect &Area)
{
    Pacer().Request(Widget, Area);
}

THold::THold()
{
    Pacer().Hold();
}

THold::~THold()
{
    Pacer().Release();
}

} // namespace RepaintPacing
