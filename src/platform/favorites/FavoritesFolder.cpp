#include "platform/favorites/FavoritesFolder.h"

#include "platform/favorites/InternetShortcut.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace FavoritesFolder {

namespace {
// Shortcut files stay small; a huge file under a .url name is not one.
constexpr qint64 MaxShortcutSize = 64 * 1024;
const QString ShortcutSuffix = QStringLiteral(".url");

void SortByName(QList<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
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
    listing.Readable = true;
    QList<Entry> folders;
    QList<Entry> shortcuts;
    const QFileInfoList infos = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDir::NoSort);
    for (const QFileInfo &info : infos) {
        if (info.isDir()) {
            folders.append(Entry{info.fileName(), info.filePath(), true});
        } else if (info.fileName().endsWith(ShortcutSuffix, Qt::CaseInsensitive)) {
            const QString name = info.fileName().chopped(ShortcutSuffix.size());
            shortcuts.append(Entry{name, info.filePath(), false});
        }
    }
    SortByName(folders);
    SortByName(shortcuts);
    listing.Entries = folders + shortcuts;
    return listing;
}

QString ReadShortcutUrl(const QString &FilePath)
{
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxShortcutSize)
        return QString();
    return InternetShortcut::ReadUrl(file.read(MaxShortcutSize));
}

} // namespace FavoritesFolder
