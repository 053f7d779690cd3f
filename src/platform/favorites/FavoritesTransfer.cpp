#include "platform/favorites/FavoritesTransfer.h"

#include "platform/bookmarks/BookmarkHtml.h"
#include "platform/bookmarks/SafeFileName.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/InternetShortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FavoritesTransfer {

namespace {

constexpr int MaxNameBytes = 255;
constexpr int ReportEvery = 250;
constexpr qint64 MaxBookmarkFileSize = 512LL * 1024 * 1024;
const QString ShortcutSuffix = QStringLiteral(".url");

Result Failure(const QString &Error)
{
    return Result{false, Error, 0};
}

// Writes a tree into one folder, keeping the names in use there in memory so that a folder of
// fifty thousand shortcuts costs no more than the files themselves.
class TreeWriter
{
public:
    TreeWriter(int Total, const Progress &Report) : m_total(Total), m_report(Report) { }

    bool Write(const BookmarkNode &Folder, const QString &Path)
    {
        QSet<QString> taken = NamesIn(Path);
        for (const BookmarkNode &child : Folder.children) {
            const bool folder = child.kind == BookmarkNode::Kind::Folder;
            const QString name = UniqueFileName(
                child.title, folder ? QString() : ShortcutSuffix,
                [&taken](const QString &candidate) { return taken.contains(candidate.toLower()); },
                MaxNameBytes);
            taken.insert(name.toLower());
            const QString target = Path + QLatin1Char('/') + name;
            if (folder ? !QDir().mkdir(target) || !Write(child, target) : !WriteLink(child, target))
                return false;
            Step();
        }
        return true;
    }

    int Written() const { return m_done; }

private:
    static QSet<QString> NamesIn(const QString &Path)
    {
        QSet<QString> names;
        const QStringList present = QDir(Path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                         | QDir::Hidden | QDir::System);
        for (const QString &name : present)
            names.insert(name.toLower());
        return names;
    }

    // Plain system calls: tens of thousands of small files, and never one replaced (O_EXCL).
    static bool WriteLink(const BookmarkNode &Link, const QString &Target)
    {
        const int fd = ::open(QFile::encodeName(Target).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray content = InternetShortcut::Write(Link.url);
        const bool written =
            ::write(fd, content.constData(), size_t(content.size())) == content.size();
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
    int m_done = 0;
};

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

void ReadInto(BookmarkNode &Folder, const QString &Path, QStringList &Ancestors)
{
    const FavoritesFolder::Listing listing = FavoritesFolder::List(Path);
    for (const FavoritesFolder::Entry &entry : listing.entries) {
        BookmarkNode node;
        node.title = entry.name;
        std::tie(node.addDate, node.lastModified) = FileTimes(entry.path);
        if (entry.isFolder) {
            const QString canonical = entry.info.canonicalFilePath();
            if (canonical.isEmpty() || Ancestors.contains(canonical))
                continue;
            node.kind = BookmarkNode::Kind::Folder;
            Ancestors.append(canonical);
            ReadInto(node, entry.path, Ancestors);
            Ancestors.removeLast();
        } else {
            node.kind = BookmarkNode::Kind::Link;
            node.url = FavoritesFolder::ReadShortcutUrl(entry.path);
            if (node.url.isEmpty())
                continue;
        }
        Folder.children.append(node);
    }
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
    BookmarkNode root;
    QStringList ancestors{QFileInfo(FavoritesPath).canonicalFilePath()};
    ReadInto(root, FavoritesPath, ancestors);
    return root;
}

Result ImportFile(const QString &BookmarkFile, const QString &FavoritesPath,
                  const QString &TargetSubFolder, const Progress &Report)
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

    const QString subFolder = SafeFileNameComponent(TargetSubFolder, MaxNameBytes);
    const QString target = QDir(FavoritesPath).filePath(subFolder);
    if (!QDir().mkpath(target))
        return Failure(QStringLiteral("无法创建文件夹：%1").arg(target));
    TreeWriter writer(CountItems(read.root), Report);
    if (!writer.Write(read.root, target))
        return Failure(QStringLiteral("无法在收藏夹中写入导入的项目：%1").arg(target));
    return Result{true, QString(), writer.Written()};
}

Result ExportFile(const QString &FavoritesPath, const QString &BookmarkFile, const Progress &Report)
{
    if (!QFileInfo(FavoritesPath).isDir())
        return Failure(QStringLiteral("收藏夹文件夹不存在：%1").arg(FavoritesPath));
    if (!QFileInfo(QFileInfo(BookmarkFile).path()).isDir())
        return Failure(QStringLiteral("目标文件夹不存在：%1").arg(QFileInfo(BookmarkFile).path()));
    const BookmarkNode tree = ReadTree(FavoritesPath);
    const int items = CountItems(tree);
    if (Report)
        Report(items / 2, items);
    QSaveFile file(BookmarkFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteBookmarkHtml(tree)) < 0
        || !file.commit())
        return Failure(QStringLiteral("无法写入书签文件：%1").arg(BookmarkFile));
    return Result{true, QString(), items};
}

QString WithHtmExtension(const QString &Path)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = Path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? Path.left(dot) : Path;
    return stem + QStringLiteral(".htm");
}

} // namespace FavoritesTransfer
