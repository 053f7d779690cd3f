#include "platform/favorites/TFavoritesTransfer.h"

#include "platform/favorites/FavoritesTransfer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// The folder part of a path with its final "/", and the name part.
std::pair<QString, QString> SplitPath(const QString &Path)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    return {Path.left(slash + 1), Path.mid(slash + 1)};
}

// Runs long work behind a progress dialog that keeps the window painting.
FavoritesTransfer::Result WithProgress(
    QWidget *owner, const QString &label,
    const std::function<FavoritesTransfer::Result(const FavoritesTransfer::Progress &)> &work)
{
    QProgressDialog progress(label, QString(), 0, 0, owner);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const auto result = work([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
    });
    return result;
}

bool Report(QWidget *owner, const FavoritesTransfer::Result &result, bool showSuccess,
            const QString &success)
{
    if (!result.ok)
        QMessageBox::critical(owner, QApplication::applicationDisplayName(), result.error);
    else if (showSuccess)
        QMessageBox::information(owner, QApplication::applicationDisplayName(), success);
    return result.ok;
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
    std::tie(CurrentFilePath, CurrentFileName) = SplitPath(LocalPath);
    TargetSubFolder = QFileInfo(CurrentFileName).completeBaseName();
    if (LocalPath.isEmpty() || !QFileInfo(LocalPath).isFile())
        return false;
    Execute();
    return true;
}

bool TImportFavorite::Execute()
{
    const QString file = CurrentFilePath + CurrentFileName;
    const auto result = WithProgress(m_owner, QStringLiteral("正在导入收藏夹..."),
                                     [&](const FavoritesTransfer::Progress &progress) {
                                         return FavoritesTransfer::ImportFile(
                                             file, FavoritesPath, TargetSubFolder, progress);
                                     });
    return Report(m_owner, result, ShowSuccessMessage, SuccessMessage);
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
    if (TargetPath.isEmpty() || !QFileInfo(TargetPath).isDir())
        return false;
    Execute();
    return true;
}

bool TExportFavorite::Execute()
{
    const QString file = TargetPath + TargetFileName;
    const auto result =
        WithProgress(m_owner, QStringLiteral("正在导出收藏夹..."),
                     [&](const FavoritesTransfer::Progress &progress) {
                         return FavoritesTransfer::ExportFile(FavoritesPath, file, progress);
                     });
    return Report(m_owner, result, ShowSuccessMessage, SuccessMessage);
}
