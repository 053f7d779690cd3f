#pragma once

#include <QList>
#include <QStatusBar>

// The status bar of the main window: a row of fixed panels with texts, drawn flat. Panel 0 takes
// whatever width the owner gives it; other controls may be laid over a panel. A screen reader
// finds it as "状态栏" and reads its texts as its description.
class TStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TStatusBar(QList<int> PanelWidths, QWidget *parent = nullptr);

    int PanelWidth(int index) const { return m_panels.at(index).width; }
    void SetPanelWidth(int index, int width);
    QString PanelText(int index) const { return m_panels.at(index).text; }
    void SetPanelText(int index, const QString &text);

Q_SIGNALS:
    void Resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateAccessibleDescription();

    struct Panel
    {
        int width;
        QString text;
    };
    QList<Panel> m_panels;
};
