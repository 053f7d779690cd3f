#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class TFrmWeb;

// Runs a piece of start-up work once the first page has had its chance to paint: when its
// document is complete and a moment more has passed, or after a longer wait for a page that is
// slow to come. Whatever runs before that frame would hold it up.
class TAfterFirstPage : public QObject
{
    Q_OBJECT

public:
    static constexpr int SlowPageMs = 1500;

    // Work runs PaintAllowanceMs after the first page's document is complete.
    TAfterFirstPage(TFrmWeb *FirstPage, int PaintAllowanceMs, std::function<void()> Work,
                    QObject *parent);

private:
    void Run();

    QTimer m_timer;
    std::function<void()> m_work;
};
