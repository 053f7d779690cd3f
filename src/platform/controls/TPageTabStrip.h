#pragma once

#include "core/TabList.h"

#include <QWidget>

// The page tab strip: fixed-width flat tabs in ragged rows, each with a caption, a load-level
// picture and the page it stands for. It keeps the selection rules of TabList: only a user's
// click raises Change, never a selection made from code.
class TPageTabStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TabWidth = 80;
    static constexpr int TabHeight = 20;
    static constexpr int RowPitch = TabHeight + 2;

    explicit TPageTabStrip(QWidget *parent = nullptr);

    int Count() const { return m_tabs.Count(); }
    QObject *Page(int index) const { return m_tabs.At(index).page; }
    QString Caption(int index) const { return m_tabs.At(index).caption; }
    int ImageIndex(int index) const { return m_tabs.At(index).imageIndex; }
    int IndexOfPage(const QObject *Page) const { return m_tabs.IndexOfPage(Page); }

    int InsertTab(const QString &Caption, QObject *Page);
    void DeleteTab(int index);
    void SetCaption(int index, const QString &Caption);
    void SetImageIndex(int index, int ImageIndex);

    int TabIndex() const { return m_tabs.Selected(); }
    void SetTabIndex(int index);
    // Selects the tab as a person does, by mouse or key, so that its page comes to the front.
    void ChooseTab(int index);

    // The number of rows the tabs take at the strip's present width.
    int RowCount() const;
    // The tab under a point in the strip's coordinates; -1 outside the strip or over no tab.
    int TabAt(const QPoint &point) const;
    QRect TabRect(int index) const;

Q_SIGNALS:
    void Change();
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, bool DoubleClick,
                   const QPoint &Point);
    void MouseMove(const QPoint &Point);
    void WidthChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int TabsPerRow() const;
    void PaintTab(QPainter &painter, int index) const;
    void SetHotTab(int index);
    void NotifyAccessibility(int index, int eventType);

    TabList m_tabs;
    int m_hotTab = -1;
};
