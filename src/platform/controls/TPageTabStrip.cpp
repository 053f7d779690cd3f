/*
 * Draws the tabs of a TabList in fixed cells, TabsPerRow to a row, and turns left clicks and arrow
 * keys into ChooseTab, which raises Change only when the selection moves. Changes to the list
 * repaint and, when a screen reader listens, report the tab that was created, destroyed, renamed
 * or selected. Hover lights one tab raised, and the selected tab is drawn sunken.
 */
#include "platform/controls/TPageTabStrip.h"

#include "platform/controls/RepaintPacing.h"
#include "platform/controls/TabImages.h"
#include "platform/controls/TabStripAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

TPageTabStrip::TPageTabStrip(QWidget *parent) : QWidget(parent)
{
    TabStripAccessible::InstallFactory();
    setAccessibleName(QStringLiteral("网页标签"));
    // The tool bar around the strip would open its own menu on the first click of a right
    // double click, and that menu would take the second.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reached with Tab, not by a click: a click shows a page, which takes the keyboard.
    setFocusPolicy(Qt::TabFocus);
}

int TPageTabStrip::InsertTab(const QString &Caption, QObject *Page)
{
    const int index = m_tabs.InsertAfterSelected(Caption, Page);
    update();
    NotifyAccessibility(index, QAccessible::ObjectCreated);
    return index;
}

void TPageTabStrip::DeleteTab(int index)
{
    // This is announced before the deletion, while the tab is still at that index.
    NotifyAccessibility(index, QAccessible::ObjectDestroyed);
    m_tabs.Delete(index);
    // Indexes after the deleted tab shift down, so the lit tab is cleared rather than left
    // pointing at a neighbour.
    m_hotTab = -1;
    update();
}

void TPageTabStrip::SetCaption(int index, const QString &Caption)
{
    m_tabs.SetCaption(index, Caption);
    // A caption changes only its own cell, so just that area is handed to the repaint pacing.
    RepaintPacing::Request(this, TabRect(index));
    NotifyAccessibility(index, QAccessible::NameChanged);
}

void TPageTabStrip::SetImageIndex(int index, int ImageIndex)
{
    m_tabs.SetImageIndex(index, ImageIndex);
    RepaintPacing::Request(this);
}

void TPageTabStrip::SetTabIndex(int index)
{
    m_tabs.Select(index);
    update();
    if (TabIndex() >= 0)
        NotifyAccessibility(TabIndex(), QAccessible::Selection);
}

void TPageTabStrip::ChooseTab(int index)
{
    // If the index is out of range or already selected, nothing changes and Change is not raised,
    // so a click on empty space or on the current tab does nothing.
    if (index < 0 || index >= Count() || index == TabIndex())
        return;
    SetTabIndex(index);
    Q_EMIT Change();
}

void TPageTabStrip::keyPressEvent(QKeyEvent *event)
{
    const int last = Count() - 1;
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        // With no selection, Left lands on tab 0. With no tabs at all, every key gives a target
        // that ChooseTab rejects.
        target = qMax(0, TabIndex() - 1);
        break;
    case Qt::Key_Right:
        target = qMin(last, TabIndex() + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    ChooseTab(target);
    // The page that came to the front takes the keyboard; the strip keeps it, so the next
    // arrow moves on along the tabs.
    setFocus(Qt::OtherFocusReason);
}

int TPageTabStrip::TabsPerRow() const
{
    // There is at least one tab per row, even in a strip narrower than a tab, which keeps the
    // divisions below from dividing by zero. A 250-pixel strip holds 3.
    return qMax(1, width() / TabWidth);
}

int TPageTabStrip::RowCount() const
{
    // This rounds up: 7 tabs at 3 per row take (7 + 2) / 3 = 3 rows.
    return Count() == 0 ? 0 : (Count() + TabsPerRow() - 1) / TabsPerRow();
}

QRect TPageTabStrip::TabRect(int index) const
{
    const int row = index / TabsPerRow();
    const int column = index % TabsPerRow();
    // Cells run row by row, one pixel down from the top. At 3 per row, tab 4 is in row 1, column
    // 1, giving QRect(80, 23, 80, 20).
    return QRect(column * TabWidth, row * RowPitch + 1, TabWidth, TabHeight);
}

int TPageTabStrip::TabAt(const QPoint &point) const
{
    // A cell can stick out past a strip narrower than TabWidth, so points outside the widget are
    // refused before any cell is searched.
    if (!rect().contains(point))
        return -1;
    for (int i = 0; i < Count(); ++i) {
        if (TabRect(i).contains(point))
            return i;
    }
    return -1;
}

void TPageTabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < Count(); ++i)
        PaintTab(painter, i);
}

void TPageTabStrip::PaintTab(QPainter &painter, int index) const
{
    const QRect area = TabRect(index);
    const bool selected = index == TabIndex();
    // Only the selected tab and the hovered tab get a button panel; the rest show just caption and
    // picture.
    if (selected || index == m_hotTab) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = area;
        option.state |= selected ? QStyle::State_Sunken : QStyle::State_Raised;
        option.features = QStyleOptionButton::Flat;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    const QRect content = area.adjusted(3, 0, -3, 0);
    const QPixmap picture = TabImages::ForLevel(ImageIndex(index));
    // The 16-pixel picture is centred in the 20-pixel cell, two pixels from its top. A level
    // without a picture leaves the gap but draws nothing.
    const int pictureTop = content.top() + (content.height() - TabImages::Size) / 2;
    if (!picture.isNull())
        painter.drawPixmap(content.left(), pictureTop, picture);
    const QRect textArea = content.adjusted(TabImages::Size + 3, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(Caption(index), Qt::ElideRight, textArea.width()));
    if (selected && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TPageTabStrip::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int index = TabAt(point);
    // Every button is reported through MouseDown, but only the left one selects. A press over no
    // tab gives -1, which ChooseTab ignores.
    if (event->button() == Qt::LeftButton)
        ChooseTab(index);
    Q_EMIT MouseDown(event->button(), event->modifiers(), false, point);
}

void TPageTabStrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click selects nothing; it only reports the click with DoubleClick set.
    Q_EMIT MouseDown(event->button(), event->modifiers(), true, event->position().toPoint());
}

void TPageTabStrip::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Moves arrive without a button held because mouse tracking is on. SetHotTab repaints only
    // when the hovered tab changes.
    SetHotTab(TabAt(point));
    Q_EMIT MouseMove(point);
}

void TPageTabStrip::leaveEvent(QEvent *event)
{
    SetHotTab(-1);
    QWidget::leaveEvent(event);
}

void TPageTabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT WidthChanged();
}

void TPageTabStrip::SetHotTab(int index)
{
    if (index == m_hotTab)
        return;
    m_hotTab = index;
    update();
}

void TPageTabStrip::NotifyAccessibility(int index, int eventType)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::Event(eventType));
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}
