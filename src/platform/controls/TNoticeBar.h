#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A bar across the top of a page that tells the person something and offers one thing to do
// about it, with a button that puts the bar away.
class TNoticeBar : public QFrame
{
    Q_OBJECT

public:
    TNoticeBar(const QString &ActionCaption, QWidget *parent);

    // Shows the bar with this text.
    void Tell(const QString &Text);
    QString Text() const;

Q_SIGNALS:
    // The offered action was chosen; the bar has gone.
    void Accepted();
    // The bar was put away without the action.
    void Dismissed();

private:
    QLabel *m_text;
};
