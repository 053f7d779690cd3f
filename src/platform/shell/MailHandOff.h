#pragma once

#include <QStringList>

// Hands a message to the desktop's mail program through xdg-email.
namespace MailHandOff {

// Runs xdg-email with Arguments, each its own argument, never read by a shell. Throws ShellError
// when xdg-email cannot start; a refusal that it reports later (no mail program set up) reaches
// the error report, so a message never goes missing without a word.
void Send(const QStringList &Arguments);

} // namespace MailHandOff
