#include "platform/favorites/FavoritesFolder.h"

#include "platform/bookmarks/SafeFileName.h"
#include "platform/favorites/InternetShortcut.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace FavoritesFolder {

namespace {
// Shortcut files stay small; a huge file under a .url name is not one.
constexpr qint64 MaxShortcutSize = 64 * 1024;
// The longest file name most file systems take, in bytes.
constexpr int MaxNameBytes = 255;
const QString ShortcutSuffix = QStringLiteral(".url");
// Names of work in progress: temporary files, an import being built aside.
const QString WorkPrefix = QStringLiteral(".korvani-");
// Where Windows keeps a folder's shown name.
const QString FolderInfoName = QStringLiteral("desktop.ini");
constexpr QByteArrayView FolderInfoSection = ".ShellClassInfo";
constexpr QByteArrayView FolderTitleKey = "LocalizedResourceName";

void SortByName(QList<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

// Up to Limit bytes; nothing when there are more or reading fails.
std::optional<QByteArray> ReadAtMost(int Fd, qint64 Limit)
{
    QByteArray data(Limit + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < data.size()) {
        const ssize_t got = ::read(Fd, data.data() + size, size_t(data.size() - size));
        if (got == 0)
            break;
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        size += qMax<ssize_t>(got, 0);
    }
    if (size > Limit)
        return std::nullopt;
    data.truncate(size);
    return data;
}

// Whatever lies under the name, this never blocks: a FIFO, a device or a link to one, and a
// file over the size limit give nothing.
std::optional<QByteArray> ReadSmallFile(const QString &Path)
{
    const int fd =
        ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> data;
    struct stat facts = {};
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode))
        data = ReadAtMost(fd, MaxShortcutSize);
    ::close(fd);
    return data;
}

// desktop.ini as Windows leaves it may be UTF-16; ours is UTF-8.
QByteArray ReadFolderInfo(const QString &Folder)
{
    const QByteArray data =
        ReadSmallFile(QDir(Folder).filePath(FolderInfoName)).value_or(QByteArray());
    if (!data.startsWith("\xFF\xFE"))
        return data;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData() + 2),
                              (data.size() - 2) / 2)
        .toUtf8();
}

// Content under Path, through a temporary file beside it, so that no half-written file ever
// bears the name. An existing file at Path is replaced only when Replace says so.
bool WriteWhole(const QString &Path, const QByteArray &Content, bool Replace)
{
    const QString temporary = QFileInfo(Path).dir().filePath(
        WorkPrefix + QString::number(QRandomGenerator::global()->generate64(), 36));
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(Content) == Content.size() && file.flush();
    file.close();
    const bool placed = written
        && (Replace ? std::rename(QFile::encodeName(temporary).constData(),
                                  QFile::encodeName(Path).constData())
                    == 0
                    : QFile::rename(temporary, Path));
    if (!placed)
        QFile::remove(temporary);
    return placed;
}

QString KeptTitle(const QFileInfo &Info)
{
    if (Info.isDir()) {
        return InternetShortcut::ReadValue(ReadFolderInfo(Info.filePath()), FolderInfoSection,
                                           FolderTitleKey);
    }
    return InternetShortcut::Read(ReadSmallFile(Info.filePath()).value_or(QByteArray())).title;
}

// Stores Title with the entry at Path unless its name already shows it.
bool KeepTitle(const QString &Path, const QString &Title)
{
    const QFileInfo info(Path);
    if (FavoritesFolder::Title(info) == Title)
        return true;
    if (!info.isDir()) {
        const std::optional<QByteArray> data = ReadSmallFile(Path);
        return data && WriteWhole(Path, InternetShortcut::WithTitle(*data, Title), true);
    }
    const QByteArray ini = InternetShortcut::WithValue(ReadFolderInfo(Path), FolderInfoSection,
                                                       FolderTitleKey, Title.toUtf8());
    return WriteWhole(QDir(Path).filePath(FolderInfoName), ini, true);
}

QString FreeNameExcept(const QString &Folder, const QString &Title, const QString &Extension,
                       const QString &Except)
{
    TUniqueNames names(MaxNameBytes);
    QDirIterator it(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() != Except)
            names.Add(it.fileName());
    }
    return names.Take(Title, Extension);
}

// Gives the entry at Path the name for Title in Folder and keeps Title with it; on failure the
// entry stays where it was.
QString Place(const QString &Path, const QString &Folder, const QString &Title)
{
    const QFileInfo info(Path);
    const QString extension = info.isDir() ? QString() : ShortcutSuffix;
    const bool sameFolder = QFileInfo(Folder).canonicalFilePath() == info.canonicalPath();
    QString target = Path;
    if (!sameFolder || !IsNameFor(info.fileName(), Title, extension, MaxNameBytes)) {
        const QString name =
            FreeNameExcept(Folder, Title, extension, sameFolder ? info.fileName() : QString());
        target = QDir(Folder).filePath(name);
        if (name.isEmpty() || !QFile::rename(Path, target))
            return QString();
    }
    if (KeepTitle(target, Title))
        return target;
    if (target != Path)
        QFile::rename(target, Path);
    return QString();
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
        if (info.fileName().startsWith(WorkPrefix))
            continue;
        if (info.isDir())
            folders.append(Entry{Title(info), info.filePath(), true, info});
        else if (info.fileName().endsWith(ShortcutSuffix, Qt::CaseInsensitive))
            shortcuts.append(Entry{Title(info), info.filePath(), false, info});
    }
    SortByName(folders);
    SortByName(shortcuts);
    listing.entries = folders + shortcuts;
    return listing;
}

QString ReadShortcutUrl(const QString &FilePath)
{
    return InternetShortcut::ReadUrl(ReadSmallFile(FilePath).value_or(QByteArray()));
}

InternetShortcut::Shortcut ReadShortcut(const QString &FilePath)
{
    return InternetShortcut::Read(ReadSmallFile(FilePath).value_or(QByteArray()));
}

QString Title(const QFileInfo &Info)
{
    const QString fileName = Info.fileName();
    const QString shown = Info.isDir() ? fileName : Info.completeBaseName();
    // Only a name that may have been rewritten is worth opening the file for.
    if (!CouldBeRewritten(fileName))
        return shown;
    const QString stored = KeptTitle(Info);
    const QString extension = Info.isDir() ? QString() : ShortcutSuffix;
    return !stored.isEmpty() && IsNameFor(fileName, stored, extension, MaxNameBytes) ? stored
                                                                                     : shown;
}

QString GivenTitle(const Entry &Shortcut, const InternetShortcut::Shortcut &Content)
{
    const bool givenNone = Content.title.isEmpty() && !Content.title.isNull();
    return givenNone && IsNameFor(Shortcut.info.fileName(), QString(), ShortcutSuffix, MaxNameBytes)
        ? QString()
        : Shortcut.name;
}

qint64 KeptAddDate(const QString &Folder)
{
    return InternetShortcut::ReadValue(ReadFolderInfo(Folder), InternetShortcut::OwnSectionName,
                                       "Added")
        .toLongLong();
}

bool KeepAddDate(const QString &Folder, qint64 AddDate)
{
    const QByteArray ini =
        InternetShortcut::WithValue(ReadFolderInfo(Folder), InternetShortcut::OwnSectionName,
                                    "Added", QByteArray::number(AddDate));
    return WriteWhole(QDir(Folder).filePath(FolderInfoName), ini, true);
}

QString FreeName(const QString &Folder, const QString &Base, const QString &Extension)
{
    return FreeNameExcept(Folder, Base, Extension, QString());
}

QString AddShortcut(const QString &Folder, const QString &Name, const QString &Url)
{
    const QString title = InternetShortcut::StoredTitle(Name);
    const QString name = FreeName(Folder, title, ShortcutSuffix);
    const QString path = QDir(Folder).filePath(name);
    const InternetShortcut::Shortcut content{Url, title, QDateTime::currentSecsSinceEpoch()};
    return !name.isEmpty() && WriteWhole(path, InternetShortcut::Write(content), false) ? path
                                                                                        : QString();
}

QString CreateFolder(const QString &Parent, const QString &Name)
{
    const QString title = InternetShortcut::StoredTitle(Name);
    const QString name = FreeName(Parent, title, QString());
    const QString path = QDir(Parent).filePath(name);
    if (name.isEmpty() || !QDir().mkdir(path))
        return QString();
    if (KeepTitle(path, title))
        return path;
    QDir().rmdir(path);
    return QString();
}

QString Rename(const QString &Path, const QString &NewName)
{
    const QFileInfo info(Path);
    QString title = InternetShortcut::StoredTitle(NewName);
    if (!info.isDir() && title.endsWith(ShortcutSuffix, Qt::CaseInsensitive))
        title.chop(ShortcutSuffix.size());
    return Place(Path, info.path(), title);
}

QString Move(const QString &Path, const QString &TargetFolder)
{
    const QFileInfo info(Path);
    const QString canonicalTarget = QFileInfo(TargetFolder).canonicalFilePath();
    const QString canonicalSource = info.canonicalFilePath();
    // A folder cannot go into itself or below itself.
    if (info.isDir()
        && (canonicalTarget == canonicalSource
            || canonicalTarget.startsWith(canonicalSource + QLatin1Char('/'))))
        return QString();
    return Place(Path, TargetFolder, Title(info));
}

bool Remove(const QString &Path)
{
    const QFileInfo info(Path);
    if (info.isDir() && !info.isSymLink())
        return QDir(Path).removeRecursively();
    return QFile::remove(Path);
}

} // namespace FavoritesFolder
