#include "platform/favorites/FavoritesFolder.h"

#include "platform/bookmarks/SafeFileName.h"
#include "platform/favorites/InternetShortcut.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace FavoritesFolder {

namespace {
// Shortcut files stay small; a huge file under a .url name is not one.
constexpr qint64 MaxShortcutSize = 64 * 1024;
// The longest file name most file systems take, in bytes.
constexpr int MaxNameBytes = 255;
const QString ShortcutSuffix = QStringLiteral(".url");

void SortByName(QList<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}
} // namespace

QString DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/Favorites");
}

bool EnsureExists(const QString &Path)
{
    return QDir().mkpath(Path);
}

Listing List(const QString &Path)
{
    Listing listing;
    const QDir dir(Path);
    if (!dir.exists() || !dir.isReadable())
        return listing;
    listing.readable = true;
    QList<Entry> folders;
    QList<Entry> shortcuts;
    // The iterator takes each entry's kind from the directory itself where it can, so listing
    // a folder of shortcuts costs no look at each file.
    QDirIterator it(Path,
                    QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            folders.append(Entry{info.fileName(), info.filePath(), true, info});
        } else if (info.fileName().endsWith(ShortcutSuffix, Qt::CaseInsensitive)) {
            const QString name = info.fileName().chopped(ShortcutSuffix.size());
            shortcuts.append(Entry{name, info.filePath(), false, info});
        }
    }
    SortByName(folders);
    SortByName(shortcuts);
    listing.entries = folders + shortcuts;
    return listing;
}

QString ReadShortcutUrl(const QString &FilePath)
{
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() > MaxShortcutSize)
        return QString();
    return InternetShortcut::ReadUrl(file.readAll());
}

InternetShortcut::Shortcut ReadShortcut(const QString &FilePath)
{
    return InternetShortcut::Shortcut{ReadShortcutUrl(FilePath), QString(), 0};
}

QString Title(const QFileInfo &Info)
{
    return Info.isDir() ? Info.fileName() : Info.completeBaseName();
}

namespace {
bool IsShortcut(const QString &Path)
{
    return Path.endsWith(ShortcutSuffix, Qt::CaseInsensitive);
}
} // namespace

QString FreeName(const QString &Folder, const QString &Base, const QString &Extension)
{
    const QDir dir(Folder);
    const QStringList present =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return UniqueFileName(
        Base, Extension,
        [&present](const QString &name) { return present.contains(name, Qt::CaseInsensitive); },
        MaxNameBytes);
}

QString AddShortcut(const QString &Folder, const QString &Name, const QString &Url)
{
    const QString path = QDir(Folder).filePath(FreeName(Folder, Name, ShortcutSuffix));
    QFile file(path);
    if (!file.open(QIODevice::NewOnly) || file.write(InternetShortcut::Write(Url)) < 0)
        return QString();
    return path;
}

QString CreateFolder(const QString &Parent, const QString &Name)
{
    const QString path = QDir(Parent).filePath(FreeName(Parent, Name, QString()));
    return QDir().mkdir(path) ? path : QString();
}

QString Rename(const QString &Path, const QString &NewName)
{
    const QFileInfo info(Path);
    const QString extension = info.isDir() ? QString() : ShortcutSuffix;
    QString base = NewName;
    if (!extension.isEmpty() && IsShortcut(base))
        base.chop(extension.size());
    if (SafeFileNameComponent(base, MaxNameBytes - int(extension.size())) + extension
        == info.fileName())
        return Path;
    const QString target = info.dir().filePath(FreeName(info.path(), base, extension));
    return QFile::rename(Path, target) ? target : QString();
}

QString Move(const QString &Path, const QString &TargetFolder)
{
    const QFileInfo info(Path);
    const QString extension = info.isDir() ? QString() : ShortcutSuffix;
    QString base = info.fileName();
    if (!extension.isEmpty())
        base.chop(extension.size());
    const QString canonicalTarget = QFileInfo(TargetFolder).canonicalFilePath();
    const QString canonicalSource = info.canonicalFilePath();
    // A folder cannot go into itself or below itself.
    if (info.isDir()
        && (canonicalTarget == canonicalSource
            || canonicalTarget.startsWith(canonicalSource + QLatin1Char('/'))))
        return QString();
    const QString target = QDir(TargetFolder).filePath(FreeName(TargetFolder, base, extension));
    return QFile::rename(Path, target) ? target : QString();
}

bool Remove(const QString &Path)
{
    const QFileInfo info(Path);
    if (info.isDir() && !info.isSymLink())
        return QDir(Path).removeRecursively();
    return QFile::remove(Path);
}

} // namespace FavoritesFolder
