#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>

class QCheckBox;

// How a page's scripts put their alerts, questions and prompts to the person: in Chinese, over
// the page. A page that puts them one right after another is offered, from the second on, a way
// to stop them, so that a loop of dialogs cannot lock the person in. Once stopped, alerts go
// unseen and questions and prompts are answered "cancel" until the person takes the page
// somewhere else.
class TScriptDialogs
{
public:
    // A dialog that comes within this time of the last one's answer is one of a row.
    static constexpr int RowWithinMs = 3000;

    void Alert(QWidget *Parent, const QString &Text);
    bool Confirm(QWidget *Parent, const QString &Text);
    bool Prompt(QWidget *Parent, const QString &Text, const QString &Default, QString *Result);
    // The person took the page somewhere: its dialogs are shown again.
    void Allow();

private:
    // A message box with these buttons, and the offer to stop when it is one of a row; true
    // when the person chose OK.
    bool Ask(QWidget *Parent, QMessageBox::Icon Icon, const QString &Text,
             QMessageBox::StandardButtons Buttons);
    // The offer to stop the page's dialogs, when this one is one of a row; owned by the dialog
    // it is put on.
    QCheckBox *StopOffer() const;
    // The dialog was answered, with the offer ticked or not.
    void Answered(const QCheckBox *Offer);

    bool m_stopped = false;
    QElapsedTimer m_lastAnswer;
};
