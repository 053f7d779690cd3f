/*
 * Keeps a file of open-page addresses: Keep rewrites it whole after each change, Left reads it
 * back at start-up, and Finish deletes it. m_written and m_hasWritten remember the last successful
 * write, so an unchanged list touches no disk; Finish clears them so a later Keep writes again.
 */
#include "core/OpenPagesRecord.h"

#include "core/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The first line marks the format; a file without it is ignored.
const QByteArray Header = QByteArrayLiteral("Korvani open pages 1\n");

bool IsWorthKeeping(const QString &Address)
{
    return !Address.isEmpty() && Address != QLatin1String("about:blank");
}

} // namespace

TOpenPagesRecord::TOpenPagesRecord(const QString &FilePath) : m_filePath(FilePath) { }

QStringList TOpenPagesRecord::Left() const
{
    QFile file(m_filePath);
    // A folder, an oversized file or an unreadable one yields nothing.
    if (!QFileInfo(file).isFile() || file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    if (!content.startsWith(Header))
        return {};
    QStringList addresses;
    for (const QByteArray &line : content.mid(Header.size()).split('\n')) {
        // Trimming drops a carriage return; blank lines and the empty piece after the last newline
        // are skipped.
        const QString address = QString::fromUtf8(line).trimmed();
        if (IsWorthKeeping(address))
            addresses.append(address);
    }
    return addresses;
}

bool TOpenPagesRecord::Keep(const QStringList &Addresses)
{
    if (m_filePath.isEmpty())
        return true; // a window whose pages are kept nowhere
    QStringList kept;
    for (const QString &address : Addresses) {
        // An address is one line; one that is not cannot be told apart from the next.
        if (IsWorthKeeping(address) && !address.contains(QLatin1Char('\n')))
            kept.append(address);
    }
    if (m_hasWritten && kept == m_written)
        return true;
    // Its result is not checked; a failure shows up when the save file cannot open.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    // The addresses tell where the person has been: theirs alone, whatever the umask.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(FileModes::PrivateFile))
        return false;
    file.write(Header);
    for (const QString &address : std::as_const(kept))
        file.write(address.toUtf8() + '\n');
    if (!file.commit())
        return false;
    m_written = kept;
    m_hasWritten = true;
    return true;
}

void TOpenPagesRecord::Finish()
{
    if (!m_filePath.isEmpty())
        QFile::remove(m_filePath);
    m_written.clear();
    m_hasWritten = false;
}
