#include "platform/favorites/FavoritesTransfer.h"

#include "platform/bookmarks/AddressForm.h"
#include "platform/bookmarks/BookmarkHtml.h"
#include "platform/bookmarks/SafeFileName.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/InternetShortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FavoritesTransfer {

namespace {

constexpr int MaxNameBytes = 255;
constexpr int ReportEvery = 250;
constexpr qint64 MaxBookmarkFileSize = 512LL * 1024 * 1024;
const QString ShortcutSuffix = QStringLiteral(".url");
// Work in progress inside the favorites folder, which its listing leaves out.
const QString AsideTemplate = QStringLiteral(".korvani-import-XXXXXX");

Result Failure(const QString &Error)
{
    Result result;
    result.error = Error;
    return result;
}

Result Cancelled(const QString &Error)
{
    Result result = Failure(Error);
    result.cancelled = true;
    return result;
}

TUniqueNames NamesIn(const QString &Path)
{
    TUniqueNames names(MaxNameBytes);
    const QStringList present =
        QDir(Path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : present)
        names.Add(name);
    return names;
}

// The last time a file gives an item, as its modification time: when it was last changed, or
// else when it was added.
qint64 ModificationTime(const BookmarkNode &Node)
{
    return Node.lastModified != 0 ? Node.lastModified : Node.addDate;
}

// The times that utimensat and futimens set: the access time as it is, the modification time.
std::array<timespec, 2> ModifiedAt(qint64 Seconds)
{
    std::array<timespec, 2> times{};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(Seconds);
    return times;
}

void SetModificationTime(const QString &Path, qint64 Seconds)
{
    if (Seconds != 0)
        ::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), ModifiedAt(Seconds).data(), 0);
}

// The sub-folders of a folder of the favorites by true title, the first of each title.
QHash<QString, QString> FoldersIn(const QString &Path)
{
    QHash<QString, QString> folders;
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(Path).entries) {
        if (entry.isFolder && !folders.contains(entry.name))
            folders.insert(entry.name, entry.path);
    }
    return folders;
}

// The addresses and true titles of the shortcuts in a folder of the favorites.
QSet<std::pair<QString, QString>> LinksIn(const QString &Path)
{
    QSet<std::pair<QString, QString>> links;
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(Path).entries) {
        if (!entry.isFolder) {
            const InternetShortcut::Shortcut shortcut = FavoritesFolder::ReadShortcut(entry.path);
            links.insert({shortcut.url, FavoritesFolder::GivenTitle(entry, shortcut)});
        }
    }
    return links;
}

// Writes a tree into one new folder, keeping the names in use there in memory so that a folder
// of fifty thousand shortcuts costs no more than the files themselves. A link that the same
// folder of the favorites (Existing, when there is one) already holds is left out.
class TreeWriter
{
public:
    TreeWriter(int Total, const Progress &Report, std::stop_token Stop)
        : m_total(Total), m_report(Report), m_stop(std::move(Stop))
    {
    }

    bool Write(const BookmarkNode &Folder, const QString &Path, const QString &Existing)
    {
        const QHash<QString, QString> folders =
            Existing.isEmpty() ? QHash<QString, QString>() : FoldersIn(Existing);
        const QSet<std::pair<QString, QString>> links =
            Existing.isEmpty() ? QSet<std::pair<QString, QString>>() : LinksIn(Existing);
        TUniqueNames names = NamesIn(Path);
        for (const BookmarkNode &child : Folder.children) {
            if (m_stop.stop_requested())
                return false;
            if (child.kind == BookmarkNode::Kind::Folder) {
                const QString target = FavoritesFolder::CreateFolder(Path, child.title);
                if (target.isEmpty()
                    || (child.addDate != 0 && !FavoritesFolder::KeepAddDate(target, child.addDate)))
                    return false;
                names.Add(QFileInfo(target).fileName());
                const QString existing = folders.value(child.title);
                if (!Write(child, target, existing))
                    return false;
                SetModificationTime(target, ModificationTime(child));
                // A folder that joins one of the same title adds only what it brings.
                if (existing.isEmpty())
                    ++m_written;
            } else if (!links.isEmpty()
                       && links.contains(
                           {QString::fromLatin1(StoredAddress(child.url)), child.title})) {
                ++m_duplicates;
            } else {
                const QString name = names.Take(child.title, ShortcutSuffix);
                if (name.isEmpty() || !WriteLink(child, Path + QLatin1Char('/') + name))
                    return false;
                ++m_written;
            }
            Step();
        }
        return true;
    }

    int Written() const { return m_written; }
    int Duplicates() const { return m_duplicates; }

private:
    // Plain system calls: tens of thousands of small files, and never one replaced (O_EXCL).
    static bool WriteLink(const BookmarkNode &Link, const QString &Target)
    {
        const int fd = ::open(QFile::encodeName(Target).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray content =
            InternetShortcut::Write(InternetShortcut::Shortcut{Link.url, Link.title, Link.addDate});
        bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
        if (const qint64 modified = ModificationTime(Link); modified != 0)
            written = ::futimens(fd, ModifiedAt(modified).data()) == 0 && written;
        return ::close(fd) == 0 && written;
    }

    void Step()
    {
        ++m_done;
        if (m_report && m_done % ReportEvery == 0)
            m_report(m_done, m_total);
    }

    int m_total;
    Progress m_report;
    std::stop_token m_stop;
    int m_done = 0;
    int m_written = 0;
    int m_duplicates = 0;
};

bool RenameNoReplace(const QString &From, const QString &To)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(From).constData(), AT_FDCWD,
                       QFile::encodeName(To).constData(), RENAME_NOREPLACE)
        == 0;
}

// Moves what From holds into Into: a folder into the folder of the same title there, merging,
// anything else under a free name made from its title.
bool MoveInto(const QString &From, const QString &Into)
{
    const QHash<QString, QString> folders = FoldersIn(Into);
    TUniqueNames names = NamesIn(Into);
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(From).entries) {
        const QString merged = entry.isFolder ? folders.value(entry.name) : QString();
        if (!merged.isEmpty()) {
            if (!MoveInto(entry.path, merged))
                return false;
            continue;
        }
        const QString name = names.Take(entry.name, entry.isFolder ? QString() : ShortcutSuffix);
        if (name.isEmpty() || !RenameNoReplace(entry.path, Into + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// Creation and modification times in seconds since the epoch, straight from the file system:
// Qt's local-time dates cost more than reading the files themselves for a large tree.
std::pair<qint64, qint64> FileTimes(const QString &Path)
{
    struct statx times;
    if (statx(AT_FDCWD, QFile::encodeName(Path).constData(), 0, STATX_MTIME | STATX_BTIME, &times)
        != 0)
        return {0, 0};
    const qint64 modified = times.stx_mtime.tv_sec;
    const qint64 born = (times.stx_mask & STATX_BTIME) ? qint64(times.stx_btime.tv_sec) : modified;
    return {born, modified};
}

// Reads a folder of the favorites into Folder; false when stopped on the way. Counts what it
// has read in Read.
bool ReadInto(BookmarkNode &Folder, const QString &Path, QStringList &Ancestors,
              const std::stop_token &Stop, int &Read)
{
    const FavoritesFolder::Listing listing = FavoritesFolder::List(Path);
    for (const FavoritesFolder::Entry &entry : listing.entries) {
        if (Stop.stop_requested())
            return false;
        BookmarkNode node;
        node.title = entry.name;
        std::tie(node.addDate, node.lastModified) = FileTimes(entry.path);
        if (entry.isFolder) {
            const QString canonical = entry.info.canonicalFilePath();
            if (canonical.isEmpty() || Ancestors.contains(canonical))
                continue;
            node.kind = BookmarkNode::Kind::Folder;
            if (const qint64 added = FavoritesFolder::KeptAddDate(entry.path); added != 0)
                node.addDate = added;
            Ancestors.append(canonical);
            const bool whole = ReadInto(node, entry.path, Ancestors, Stop, Read);
            Ancestors.removeLast();
            if (!whole)
                return false;
        } else {
            const InternetShortcut::Shortcut shortcut = FavoritesFolder::ReadShortcut(entry.path);
            if (shortcut.url.isEmpty())
                continue;
            node.kind = BookmarkNode::Kind::Link;
            node.title = FavoritesFolder::GivenTitle(entry, shortcut);
            node.url = shortcut.url;
            if (shortcut.addDate != 0)
                node.addDate = shortcut.addDate;
        }
        Folder.children.append(node);
        ++Read;
    }
    return true;
}

BookmarkNode ReadTreeUntil(const QString &FavoritesPath, const std::stop_token &Stop, int &Read)
{
    BookmarkNode root;
    QStringList ancestors{QFileInfo(FavoritesPath).canonicalFilePath()};
    ReadInto(root, FavoritesPath, ancestors, Stop, Read);
    return root;
}

bool HasBookmarkExtension(const QString &Path)
{
    const QString suffix = QFileInfo(Path).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

} // namespace

int CountItems(const BookmarkNode &Node)
{
    int count = 0;
    for (const BookmarkNode &child : Node.children)
        count += 1 + CountItems(child);
    return count;
}

BookmarkNode ReadTree(const QString &FavoritesPath)
{
    int read = 0;
    return ReadTreeUntil(FavoritesPath, {}, read);
}

Result ImportFile(const QString &BookmarkFile, const QString &FavoritesPath,
                  const QString &TargetSubFolder, const Progress &Report, std::stop_token Stop)
{
    if (!HasBookmarkExtension(BookmarkFile))
        return Failure(
            QStringLiteral("书签文件的扩展名必须是 .htm 或 .html：%1").arg(BookmarkFile));
    if (!QFileInfo(FavoritesPath).isDir())
        return Failure(QStringLiteral("收藏夹文件夹不存在：%1").arg(FavoritesPath));
    QFile file(BookmarkFile);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("无法读取书签文件：%1").arg(BookmarkFile));
    if (file.size() > MaxBookmarkFileSize)
        return Failure(QStringLiteral("书签文件太大：%1").arg(BookmarkFile));
    const BookmarkReadResult read = ReadBookmarkHtml(file.readAll());
    if (!read.ok)
        return Failure(read.error);

    // Built aside and moved in at the end; the aside folder goes with whatever is left in it.
    const QTemporaryDir aside(QDir(FavoritesPath).filePath(AsideTemplate));
    const QString built =
        aside.isValid() ? FavoritesFolder::CreateFolder(aside.path(), TargetSubFolder) : QString();
    if (built.isEmpty())
        return Failure(QStringLiteral("无法在收藏夹中创建文件夹：%1").arg(FavoritesPath));
    const QString existing = FoldersIn(FavoritesPath).value(TargetSubFolder);
    TreeWriter writer(CountItems(read.root), Report, Stop);
    const bool written = writer.Write(read.root, built, existing);
    if (Stop.stop_requested())
        return Cancelled(QStringLiteral("导入已取消，收藏夹没有改变。"));
    if (!written || !MoveInto(aside.path(), FavoritesPath))
        return Failure(QStringLiteral("无法在收藏夹中写入导入的项目：%1").arg(FavoritesPath));
    Result result;
    result.ok = true;
    result.items = writer.Written();
    result.skipped = read.skipped;
    result.duplicates = writer.Duplicates();
    return result;
}

Result ExportFile(const QString &FavoritesPath, const QString &BookmarkFile, const Progress &Report,
                  std::stop_token Stop)
{
    if (!QFileInfo(FavoritesPath).isDir())
        return Failure(QStringLiteral("收藏夹文件夹不存在：%1").arg(FavoritesPath));
    if (!QFileInfo(QFileInfo(BookmarkFile).path()).isDir())
        return Failure(QStringLiteral("目标文件夹不存在：%1").arg(QFileInfo(BookmarkFile).path()));
    int items = 0;
    const BookmarkNode tree = ReadTreeUntil(FavoritesPath, Stop, items);
    if (Stop.stop_requested())
        return Cancelled(QStringLiteral("导出已取消，没有写入书签文件。"));
    if (Report)
        Report(items / 2, items);
    QSaveFile file(BookmarkFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteBookmarkHtml(tree)) < 0
        || !file.commit())
        return Failure(QStringLiteral("无法写入书签文件：%1").arg(BookmarkFile));
    Result result;
    result.ok = true;
    result.items = items;
    return result;
}

QString WithHtmExtension(const QString &Path)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = Path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? Path.left(dot) : Path;
    return stem + QStringLiteral(".htm");
}

} // namespace FavoritesTransfer
