#include "app/commandline/CommandLine.h"

#include "platform/favorites/FavoritesFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace CommandLine {

namespace {

// Everything after this marker belongs to the web engine's own switches.
const QString EngineArguments = QStringLiteral("--webEngineArgs");
// Leads the addresses handed to the running window when they are for a private window. The
// message keeps the form every version reads; an older window shows the mark as an address it
// cannot open, where a word would have gone to a search service.
const QString PrivateWindowMark = QStringLiteral("korvani:private-window");

QString Usage()
{
    return QStringLiteral("用法：korvani [选项] [地址|文件|快捷方式.url]...\n"
                          "在 Korvani 中打开每个地址、网页文件或 Internet 快捷方式，"
                          "第一个显示在前，其余在后台。\n"
                          "Korvani 已在运行时，这些网页在已打开的窗口中打开。\n\n"
                          "选项：\n"
                          "  --private      在新的隐私窗口中打开这些网页：不留下历史记录、"
                          "Cookie 和缓存\n"
                          "  -h, --help     显示此帮助并退出\n"
                          "  -v, --version  显示版本信息并退出\n"
                          "  --             其后的参数都作为地址或文件\n");
}

Request Finished(int Status, const QString &Output, const QString &Errors)
{
    Request request;
    request.finished = true;
    request.exitStatus = Status;
    request.output = Output;
    request.errors = Errors;
    return request;
}

// The local path a desktop launcher means by a file:// address (Exec=korvani %U), or the
// argument as it stands.
QString LocalName(const QString &Argument)
{
    if (!Argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return Argument;
    const QUrl url(Argument);
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() ? url.toLocalFile()
                                                                      : Argument;
}

// A file that exists opens as a file, whatever its name looks like; a shortcut opens the
// address it holds. Anything else is left to the address box's rules.
void AddAddress(Request &Into, const QString &Argument, const QString &WorkingFolder)
{
    const QString name = LocalName(Argument);
    const QFileInfo file(QDir(WorkingFolder), name);
    const bool isLocalFile = !name.contains(QLatin1String("://")) && file.isFile();
    if (!isLocalFile) {
        Into.addresses.append(Argument);
        return;
    }
    if (file.suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) != 0) {
        Into.addresses.append(file.absoluteFilePath());
        return;
    }
    const QString url = FavoritesFolder::ReadShortcutUrl(file.absoluteFilePath());
    if (url.isEmpty())
        Into.errors +=
            QStringLiteral("korvani：快捷方式“%1”中没有可打开的地址，已跳过。\n").arg(Argument);
    else
        Into.addresses.append(url);
}

} // namespace

Request Parse(const QStringList &Arguments, const QString &WorkingFolder)
{
    Request request;
    bool optionsEnded = false;
    for (const QString &argument : Arguments) {
        if (argument == EngineArguments)
            break;
        const bool isOption =
            !optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        if (!isOption) {
            AddAddress(request, argument, WorkingFolder);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--private")) {
            request.privateWindow = true;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            return Finished(0, Usage(), QString());
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            return Finished(0, QStringLiteral("Korvani " KORVANI_VERSION "\n"), QString());
        } else {
            return Finished(2, QString(),
                            QStringLiteral("korvani：未知的选项“%1”\n"
                                           "请用“korvani --help”查看用法。\n")
                                .arg(argument));
        }
    }
    return request;
}

QStringList HandOffMessage(const Request &Handed)
{
    return Handed.privateWindow ? QStringList{PrivateWindowMark} + Handed.addresses
                                : Handed.addresses;
}

Request HandedRequest(const QStringList &Message)
{
    Request handed;
    handed.privateWindow = !Message.isEmpty() && Message.first() == PrivateWindowMark;
    handed.addresses = handed.privateWindow ? Message.mid(1) : Message;
    return handed;
}

} // namespace CommandLine
