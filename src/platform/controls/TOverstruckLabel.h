#pragma once

#include <QLabel>

// A label in bold type made by striking its text twice, one pixel apart, the way Windows makes
// bold of a font that has no bold face (宋体 among them). The bold face of a CJK font, opened for
// a single word, would keep megabytes of its file in memory. For plain text, without a frame.
class TOverstruckLabel : public QLabel
{
public:
    explicit TOverstruckLabel(const QString &Text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
