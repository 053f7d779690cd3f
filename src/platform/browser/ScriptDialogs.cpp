/*
 * Shows a page's alerts, confirmations and prompts with a fixed title and the page's text as plain
 * text. StopOffer and Answered share the timer of the last answer. A dialog asked for within
 * RowWithinMs of that answer carries a tick box. Ticking it sets m_stopped, which makes the public
 * calls return without showing anything until Allow clears both the flag and the timer.
 */
#include "platform/browser/ScriptDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {
const QString DialogTitle = QStringLiteral("来自网页的消息");

// A prompt: the question, a line to answer on and, in a row of dialogs, the offer to stop them.
class TPromptDialog : public QDialog
{
public:
    // The offer is reparented to the dialog, so it is deleted with it; Prompt reads it through
    // Answered while the dialog is still in scope.
    TPromptDialog(QWidget *Parent, const QString &Text, const QString &Default, QCheckBox *Offer)
        : QDialog(Parent), m_answer(new QLineEdit(Default, this))
    {
        setWindowTitle(DialogTitle);
        auto *layout = new QVBoxLayout(this);
        auto *question = new QLabel(Text, this);
        question->setTextFormat(Qt::PlainText);
        question->setWordWrap(true);
        layout->addWidget(question);
        layout->addWidget(m_answer);
        if (Offer) {
            Offer->setParent(this);
            layout->addWidget(Offer);
        }
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        // The default answer starts selected, so typing replaces it rather than adding to it.
        m_answer->selectAll();
    }

    QString Answer() const { return m_answer->text(); }

private:
    QLineEdit *m_answer;
};
} // namespace

QCheckBox *TScriptDialogs::StopOffer() const
{
    // Example: an answer 1200 ms ago gives a tick box and one 4000 ms ago gives none. An invalid
    // timer, before any answer or after Allow, never gives one.
    const bool inARow = m_lastAnswer.isValid() && m_lastAnswer.elapsed() < RowWithinMs;
    return inARow ? new QCheckBox(QStringLiteral("阻止此网页创建更多对话框")) : nullptr;
}

void TScriptDialogs::Answered(const QCheckBox *Offer)
{
    // Cancelling counts as an answer too. With no offer shown this leaves the page unstopped, and
    // the restart measures the next row from this answer.
    m_stopped = Offer && Offer->isChecked();
    m_lastAnswer.start();
}

bool TScriptDialogs::Ask(QWidget *Parent, QMessageBox::Icon Icon, const QString &Text,
                         QMessageBox::StandardButtons Buttons)
{
    QCheckBox *offer = StopOffer();
    QMessageBox box(Icon, DialogTitle, Text, Buttons, Parent);
    // A page's words are shown as written, never as markup of ours.
    box.setTextFormat(Qt::PlainText);
    // The box owns the offer: it is read before the box goes.
    box.setCheckBox(offer);
    const bool confirmed = box.exec() == QMessageBox::Ok;
    Answered(offer);
    return confirmed;
}

void TScriptDialogs::Alert(QWidget *Parent, const QString &Text)
{
    if (!m_stopped)
        Ask(Parent, QMessageBox::Information, Text, QMessageBox::Ok);
}

bool TScriptDialogs::Confirm(QWidget *Parent, const QString &Text)
{
    return !m_stopped
        && Ask(Parent, QMessageBox::Question, Text, QMessageBox::Ok | QMessageBox::Cancel);
}

bool TScriptDialogs::Prompt(QWidget *Parent, const QString &Text, const QString &Default,
                            QString *Result)
{
    if (m_stopped)
        return false;
    QCheckBox *offer = StopOffer();
    TPromptDialog dialog(Parent, Text, Default, offer);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    Answered(offer);
    if (accepted)
        *Result = dialog.Answer();
    return accepted;
}

void TScriptDialogs::Allow()
{
    m_stopped = false;
    m_lastAnswer.invalidate();
}
