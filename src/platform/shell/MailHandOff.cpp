#include "platform/shell/MailHandOff.h"

#include "platform/shell/ErrorReport.h"

#include <QProcess>

namespace MailHandOff {

namespace {
// xdg-email's own statuses for a desktop that has no mail program, or none that took the
// message.
constexpr int NoToolFound = 3;
constexpr int ActionFailed = 4;

QString RefusalText(int Status)
{
    const QString refused = QStringLiteral("邮件程序没有打开这封邮件。");
    if (Status == NoToolFound || Status == ActionFailed)
        return refused
            + QStringLiteral("这台计算机上可能没有设置默认的邮件程序：请安装一个"
                             "邮件程序（例如 Thunderbird 或 Evolution），"
                             "并在桌面的默认应用程序设置中选择它。");
    return refused;
}

void ReportRefusal(int Code, QProcess::ExitStatus Status)
{
    if (Status == QProcess::NormalExit && Code == 0)
        return;
    qWarning("mail: xdg-email ended with status %d", Code);
    ErrorReport::Show(RefusalText(Status == QProcess::NormalExit ? Code : -1));
}
} // namespace

void Send(const QStringList &Arguments)
{
    // The process ends itself: xdg-email returns once the mail program has the message.
    auto *process = new QProcess;
    process->setProgram(QStringLiteral("xdg-email"));
    process->setArguments(Arguments);
    // What it prints (lines in English about every browser it looked for) would tell the person
    // nothing, and repeats the message with the page's address, which no log should keep.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process](int Code, QProcess::ExitStatus Status) {
                         process->deleteLater();
                         ReportRefusal(Code, Status);
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        throw ShellError(QStringLiteral("无法打开邮件程序：找不到 xdg-email（xdg-utils）。"));
    }
}

} // namespace MailHandOff
