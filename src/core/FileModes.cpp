#include "core/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>
#include <sys/stat.h>

namespace {

bool SetMode(const QString &Path, mode_t Mode)
{
    return ::chmod(QFile::encodeName(Path).constData(), Mode) == 0;
}

// Read from the kernel's account of the process: asking umask() means setting it for a moment,
// and a file another thread creates in that moment would get the wrong mode.
std::optional<mode_t> CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Its size shows as 0: it is read to its end, not to that size.
    for (const QByteArray &line : status.readAll().split('\n')) {
        bool ok = false;
        const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&ok, 8) : 0;
        if (ok)
            return mode_t(mask);
    }
    return std::nullopt;
}

} // namespace

namespace FileModes {

bool MakePrivateFolder(const QString &Path)
{
    return QDir().mkpath(Path) && SetMode(Path, S_IRWXU);
}

bool MakeProgramFoldersPrivate()
{
    bool made = true;
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation,
                                QStandardPaths::AppConfigLocation})
        made = MakePrivateFolder(QStandardPaths::writableLocation(location)) && made;
    return made;
}

bool MakePrivate(const QString &FilePath)
{
    return !QFileInfo::exists(FilePath) || SetMode(FilePath, S_IRUSR | S_IWUSR);
}

bool EnsurePrivateFile(const QString &FilePath)
{
    QFile file(FilePath);
    // Created closed, so that it is not open to others even for a moment.
    if (!file.exists()
        && !(QDir().mkpath(QFileInfo(FilePath).absolutePath())
             && file.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFile)))
        return false;
    file.close();
    return MakePrivate(FilePath);
}

bool MakeUsual(const QString &Path)
{
    const std::optional<mode_t> mask = CurrentUmask();
    const mode_t all = QFileInfo(Path).isDir() ? ACCESSPERMS : DEFFILEMODE;
    return mask && SetMode(Path, all & ~*mask);
}

} // namespace FileModes
