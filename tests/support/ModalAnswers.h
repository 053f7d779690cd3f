#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtTest>

#include <functional>

namespace TestSupport {

using ModalAnswer = std::function<void(QWidget *Modal)>;

// Answers the modal windows that come up, one answer each in order, and records their classes.
// Made before the action that brings them up, since that action waits in the dialog's loop.
class ModalAnswers : public QObject
{
public:
    explicit ModalAnswers(QList<ModalAnswer> answers) : m_answers(std::move(answers))
    {
        startTimer(20);
    }
    QStringList Seen() const { return m_seen; }

protected:
    void timerEvent(QTimerEvent *) override
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || m_answers.isEmpty() || !modal->isVisible())
            return;
        m_last = modal;
        m_seen.append(QString::fromLatin1(modal->metaObject()->className()));
        m_answers.takeFirst()(modal);
    }

private:
    QList<ModalAnswer> m_answers;
    QPointer<QWidget> m_last;
    QStringList m_seen;
};

// Clicks the button with this caption with the mouse, as a person answers a dialog.
inline void ClickButton(QWidget *Modal, const QString &Caption)
{
    for (QAbstractButton *button : Modal->findChildren<QAbstractButton *>()) {
        if (button->text() == Caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

} // namespace TestSupport
