#pragma once

#include <QRect>

class QWidget;

// Repaints for changes that come in quick succession, such as a loading page's progress,
// status text and tab picture. The first change after a quiet spell is painted at once; later
// ones are gathered and painted together, at most once per interval, whatever widget they are
// in. Each repaint of a window that holds a page view costs a composition of the whole window,
// which is worth far more than a dozen intermediate states nobody can read.
namespace RepaintPacing {

inline constexpr int IntervalMs = 100;

// Repaints Area of Widget (all of it when empty) now or with the next paced batch.
void Request(QWidget *Widget, const QRect &Area = QRect());

// While one of these lives, every request is gathered, and the gathered ones are painted once
// the last goes: a window's first page then does not wait for the compositions of the progress
// it makes.
class THold
{
public:
    THold();
    ~THold();
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;
};

} // namespace RepaintPacing
