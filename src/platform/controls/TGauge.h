#pragma once

#include <QWidget>

// A horizontal bar gauge: a black bar over the background with the whole percentage written
// on it. Positions are limited to 0..10000, and the gauge repaints only when the percentage it
// shows changes.
class TGauge : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinValue = 0;
    static constexpr int MaxValue = 10000;

    explicit TGauge(QWidget *parent = nullptr);

    int Progress() const { return m_progress; }
    void SetProgress(int value);
    int PercentDone() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_progress = MinValue;
};
