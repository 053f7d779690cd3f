#include "platform/downloadfiles/DownloadFiles.h"

#include "platform/bookmarks/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr int MaxNameBytes = 255;

QString FreeNameIn(const QDir &Folder, const QString &Base, const QString &Extension)
{
    return Folder.filePath(UniqueFileName(
        Base, Extension, [&Folder](const QString &Name) { return Folder.exists(Name); },
        MaxNameBytes));
}

} // namespace

namespace DownloadFiles {

QString SafeName(const QString &Suggested)
{
    return SafeFileNameComponent(Suggested, MaxNameBytes);
}

QString Folder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QDir().mkpath(folder);
    return folder;
}

QString TemporaryPath(const QString &FinalPath)
{
    const QFileInfo final(FinalPath);
    return FreeNameIn(final.dir(), final.fileName(), QStringLiteral(".part"));
}

QString FreePath(const QString &FinalPath)
{
    const QFileInfo final(FinalPath);
    const QString name = final.fileName();
    // A leading dot starts a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return FreeNameIn(final.dir(), name, QString());
    return FreeNameIn(final.dir(), name.left(dot), name.mid(dot));
}

QString Complete(const QString &TemporaryPath, const QString &FinalPath, bool Replace)
{
    QString target = FinalPath;
    bool moved = false;
    if (Replace) {
        // One step, so that the old file stays whole until the new one takes its place.
        moved = std::rename(QFile::encodeName(TemporaryPath).constData(),
                            QFile::encodeName(FinalPath).constData())
            == 0;
    } else {
        // QFile::rename never replaces: a file that appeared meanwhile keeps its name.
        moved = QFile::rename(TemporaryPath, target)
            || QFile::rename(TemporaryPath, target = FreePath(FinalPath));
    }
    if (moved)
        return target;
    QFile::remove(TemporaryPath);
    return QString();
}

} // namespace DownloadFiles
