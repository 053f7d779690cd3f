/*
 * Runs an import or an export behind a progress dialog that shows only after a delay.
 * RunWithPrompt lets the prompt change the offered path, keeps its folder and name parts in the
 * component's fields and checks them. Execute joins those parts again, runs
 * FavoritesTransfer::ImportFile or ExportFile through WithProgress on a worker thread, and reports
 * the result in a message box. The worker reaches the dialog only through queued calls, and Cancel
 * reaches the worker only through a stop token.
 */
#include "platform/favorites/TFavoritesTransfer.h"

#include "platform/favorites/FavoritesTransfer.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <memory>
#include <stop_token>

namespace {

// The folder part of a path with its final "/", and the name part.
std::pair<QString, QString> SplitPath(const QString &Path)
{
    // With no slash, lastIndexOf gives -1, so "b.htm" splits into "" and "b.htm"; "C:/a/b.htm"
    // splits into "C:/a/" and "b.htm".
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    return {Path.left(slash + 1), Path.mid(slash + 1)};
}

using Work =
    std::function<FavoritesTransfer::Result(const FavoritesTransfer::Progress &, std::stop_token)>;

// Runs Work on a thread of its own. The window keeps painting meanwhile but takes no input until,
// after Delay milliseconds, the progress dialog shows and holds it. Cancel asks the work to stop
// at its next item; the dialog stays until the work has undone what it began.
FavoritesTransfer::Result WithProgress(QWidget *owner, const QString &label, int delay,
                                       const Work &work)
{
    // A range of 0 to 0 shows a busy bar until the first report sets a maximum; with no auto reset
    // or close, reaching the maximum neither hides nor resets the dialog.
    QProgressDialog progress(label, QStringLiteral("取消"), 0, 0, owner);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(delay);
    // Set only on the GUI thread, when the worker's finished signal arrives.
    bool done = false;
    std::stop_source stop;
    const auto cancel = [&] {
        stop.request_stop();
        progress.setLabelText(QStringLiteral("正在取消..."));
        // Queued, so it runs after a reject has hidden the dialog: it shows the dialog again while
        // the work winds down, unless the work is already done.
        QMetaObject::invokeMethod(
            &progress, [&] { progress.setVisible(!done); }, Qt::QueuedConnection);
    };
    // The dialog's own Cancel would hide it at once, while the work still winds down.
    QObject::disconnect(&progress, SIGNAL(canceled()), &progress, SLOT(cancel()));
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, cancel);
    // A reject is connected too, so it also stops the work.
    QObject::connect(&progress, &QDialog::rejected, &progress, cancel);

    // Called on the worker thread, so the numbers are copied into a call queued to the dialog's
    // thread.
    const FavoritesTransfer::Progress report = [&progress](int Done, int Total) {
        QMetaObject::invokeMethod(
            &progress,
            [&progress, Done, Total] {
                progress.setMaximum(Total);
                progress.setValue(Done);
            },
            Qt::QueuedConnection);
    };
    FavoritesTransfer::Result result;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { result = work(report, stop.get_token()); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(delay, &loop, [&] {
        progress.setVisible(!done);
        loop.quit();
    });
    worker->start();
    // Input is held back until the delay ends or the work finishes; a run shorter than the delay
    // never shows the dialog. Otherwise the second loop takes input, so Cancel works, until
    // finished quits it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done)
        loop.exec();
    // The thread must end before its QThread is destroyed and before result is read.
    worker->wait();
    return result;
}

// A cancel shows the text in result.error as information, not as a failure; a cancelled run still
// returns result.ok.
bool Report(QWidget *owner, const FavoritesTransfer::Result &result, bool showSuccess,
            const QString &success)
{
    const QString title = QApplication::applicationDisplayName();
    if (result.cancelled)
        QMessageBox::information(owner, title, result.error);
    else if (!result.ok)
        QMessageBox::critical(owner, title, result.error);
    else if (showSuccess)
        QMessageBox::information(owner, title, success);
    return result.ok;
}

// The success message with what an import left out.
QString ImportMessage(const QString &success, const FavoritesTransfer::Result &result)
{
    QString message = success;
    if (result.skipped > 0)
        message += QStringLiteral("已跳过 %1 个无法打开的项目。").arg(result.skipped);
    if (result.duplicates > 0)
        message += QStringLiteral("%1 个收藏已在收藏夹中，没有重复导入。").arg(result.duplicates);
    return message;
}

bool AskToReplace(QWidget *owner, const QString &path)
{
    // No is the default, so pressing Enter keeps the file.
    return QMessageBox::question(
               owner, QApplication::applicationDisplayName(),
               QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path)),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

TImportFavorite::TImportFavorite(QWidget *owner)
    : QObject(owner), CurrentFilePath(QDir::homePath() + QLatin1Char('/')), m_owner(owner)
{
}

bool TImportFavorite::RunWithPrompt(const TFilePrompt &Prompt)
{
    QString LocalPath = CurrentFilePath + CurrentFileName;
    Prompt(LocalPath);
    // Runs before the checks, so after a cancel both fields hold the empty parts.
    std::tie(CurrentFilePath, CurrentFileName) = SplitPath(LocalPath);
    // For example, "my.links.htm" gives the sub-folder "my.links".
    TargetSubFolder = QFileInfo(CurrentFileName).completeBaseName();
    if (LocalPath.isEmpty() || !QFileInfo(LocalPath).isFile())
        return false;
    Execute();
    // True means only that an import ran: the caller rebuilds even when the import failed.
    return true;
}

bool TImportFavorite::Execute()
{
    const QString file = CurrentFilePath + CurrentFileName;
    const auto result =
        WithProgress(m_owner, QStringLiteral("正在导入收藏夹..."), ProgressDelay,
                     [&](const FavoritesTransfer::Progress &progress, std::stop_token stop) {
                         return FavoritesTransfer::ImportFile(file, FavoritesPath, TargetSubFolder,
                                                              progress, std::move(stop));
                     });
    return Report(m_owner, result, ShowSuccessMessage, ImportMessage(SuccessMessage, result));
}

TExportFavorite::TExportFavorite(QWidget *owner)
    : QObject(owner), TargetPath(QDir::homePath() + QLatin1Char('/')), m_owner(owner)
{
}

bool TExportFavorite::RunWithPrompt(const TFilePrompt &Prompt)
{
    QString LocalPath = TargetPath + TargetFileName;
    Prompt(LocalPath);
    std::tie(TargetPath, TargetFileName) = SplitPath(LocalPath);
    // An empty TargetPath comes from a cancel; a folder that does not exist also stops here.
    if (TargetPath.isEmpty() || !QFileInfo(TargetPath).isDir())
        return false;
    // The prompt may have given the typed name another extension: the question comes here, once,
    // about the file that would really be replaced.
    if (QFileInfo::exists(LocalPath) && !AskToReplace(m_owner, LocalPath))
        return false;
    Execute();
    return true;
}

bool TExportFavorite::Execute()
{
    const QString file = TargetPath + TargetFileName;
    const auto result = WithProgress(
        m_owner, QStringLiteral("正在导出收藏夹..."), ProgressDelay,
        [&](const FavoritesTransfer::Progress &progress, std::stop_token stop) {
            // Runs on the worker thread, reading file and FavoritesPath by reference while the
            // nested loop runs.
            return FavoritesTransfer::ExportFile(FavoritesPath, file, progress, std::move(stop));
        });
    return Report(m_owner, result, ShowSuccessMessage, SuccessMessage);
}
