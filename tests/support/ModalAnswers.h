#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace TestSupport {

using ModalAnswer = std::function<void(QWidget *Modal)>;

// Closes a modal window, whatever it is, so that nothing waits on it: a message box as if its
// button were pressed, any other dialog as if cancelled.
inline void Dismiss(QWidget *Modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(Modal))
        box->accept();
    else if (auto *dialog = qobject_cast<QDialog *>(Modal))
        dialog->reject();
    else
        Modal->close();
}

// Answers the modal windows that come up, one answer each in order, and records their classes.
// Made before the action that brings them up, since that action waits in the dialog's loop.
// An answer must close its window in every case (a failed check in it would return early and
// leave the window waiting): it notes what it saw, and the test checks that afterwards. A window
// beyond the answers is dismissed, and recorded all the same, so that no test waits on it.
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
        // A window whose answer is still running (it opened another, answered and closed
        // since) is in front again, not anew.
        if (!modal || modal == m_last || !modal->isVisible() || m_answering.contains(modal))
            return;
        m_last = modal;
        m_seen.append(QString::fromLatin1(modal->metaObject()->className()));
        const ModalAnswer answer = m_answers.isEmpty() ? Dismiss : m_answers.takeFirst();
        // Answered from the event loop rather than from this timer, which does not fire again
        // until its handler returns: a window that the answer itself brings up is answered too.
        QTimer::singleShot(0, this, [this, answer, modal = QPointer<QWidget>(modal)] {
            if (!modal)
                return;
            QWidget *answered = modal;
            m_answering.append(answered);
            answer(answered);
            m_answering.removeOne(answered);
        });
    }

private:
    QList<ModalAnswer> m_answers;
    QPointer<QWidget> m_last;
    QList<QWidget *> m_answering; // only compared, never used: an answer may delete its window
    QStringList m_seen;
};

// Answers a message box with one of its standard buttons, noting its text first; any other
// window is dismissed.
inline ModalAnswer AnswerMessage(QMessageBox::StandardButton Button, QString *Text)
{
    return [Button, Text](QWidget *Modal) {
        auto *box = qobject_cast<QMessageBox *>(Modal);
        if (!box || !box->button(Button)) {
            Dismiss(Modal);
            return;
        }
        *Text = box->text();
        QTest::mouseClick(box->button(Button), Qt::LeftButton);
    };
}

// Notes where a file dialog starts (the name in its field and its folder), then closes it.
inline ModalAnswer NoteFileDialogStart(QString *Name, QString *Folder)
{
    return [Name, Folder](QWidget *Modal) {
        if (auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            *Name = name->text();
        if (auto *dialog = qobject_cast<QFileDialog *>(Modal))
            *Folder = dialog->directory().path();
        Dismiss(Modal);
    };
}

// Clicks the button with this caption with the mouse, as a person answers a dialog. Without
// such a button the test fails, and the window is closed all the same.
inline void ClickButton(QWidget *Modal, const QString &Caption)
{
    for (QAbstractButton *button : Modal->findChildren<QAbstractButton *>()) {
        if (button->text() == Caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QTest::qFail(
        qPrintable(QStringLiteral("no button \"%1\" in the %2")
                       .arg(Caption, QString::fromLatin1(Modal->metaObject()->className()))),
        __FILE__, __LINE__);
    Dismiss(Modal);
}

} // namespace TestSupport
