#include "platform/shell/MailHandOff.h"

#include "platform/shell/ErrorReport.h"

#include <QProcess>

namespace MailHandOff {

void Send(const QStringList &Arguments)
{
    // The process ends itself: xdg-email returns once the mail program has the message.
    auto *process = new QProcess;
    process->setProgram(QStringLiteral("xdg-email"));
    process->setArguments(Arguments);
    QObject::connect(
        process, &QProcess::finished, process, [process](int Code, QProcess::ExitStatus Status) {
            process->deleteLater();
            if (Status == QProcess::NormalExit && Code == 0)
                return;
            const QString told = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
            ErrorReport::Show(QStringLiteral("邮件程序没有打开这封邮件。") + told);
        });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        throw ShellError(QStringLiteral("无法打开邮件程序：找不到 xdg-email（xdg-utils）。"));
    }
}

} // namespace MailHandOff
