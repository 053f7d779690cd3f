#include "platform/favorites/FavoritesIndex.h"

#include "core/AddressSuggestions.h"
#include "platform/favorites/FavoritesFolder.h"

#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// The kernel grants each user a limited number of watches; a folder beyond these shows its
// changes at the next reading that another change starts.
constexpr int MaxWatchedFolders = 1000;
} // namespace

TFavoritesIndex::TFavoritesIndex(const QString &FolderPath, int ChangeDelayMs, QObject *parent)
    : QObject(parent), m_folderPath(FolderPath)
{
    m_changeDelay.setSingleShot(true);
    m_changeDelay.setInterval(ChangeDelayMs);
    connect(&m_changeDelay, &QTimer::timeout, this, &TFavoritesIndex::StartReading);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_changeDelay,
            qOverload<>(&QTimer::start));
    connect(&m_reading, &QFutureWatcher<Reading>::finished, this, &TFavoritesIndex::TakeReading);
}

TFavoritesIndex::~TFavoritesIndex()
{
    // The reading works on copies alone; it is waited for so that none runs past the program.
    if (m_reading.isRunning())
        m_reading.waitForFinished();
}

QList<TFavoritesIndex::Shortcut> TFavoritesIndex::Matching(const QStringList &Words, int Limit)
{
    if (!m_started) {
        m_started = true;
        StartReading();
    }
    QList<Shortcut> found;
    for (const Shortcut &shortcut : std::as_const(m_shortcuts)) {
        if (found.size() >= Limit)
            break;
        if (AddressSuggestions::Matches(Words, shortcut.title, shortcut.url))
            found.append(shortcut);
    }
    return found;
}

void TFavoritesIndex::WaitForReading()
{
    // A reading may be over with its report still on the way.
    if (!m_reading.future().isStarted())
        return;
    m_reading.waitForFinished();
    TakeReading();
}

void TFavoritesIndex::StartReading()
{
    if (m_reading.isRunning()) {
        m_readAgain = true;
        return;
    }
    m_reading.setFuture(QtConcurrent::run(&TFavoritesIndex::Read, m_folderPath));
}

void TFavoritesIndex::TakeReading()
{
    if (!m_reading.future().isResultReadyAt(0))
        return; // taken already by WaitForReading
    Reading reading = m_reading.future().takeResult();
    m_shortcuts = std::move(reading.shortcuts);
    const QStringList watched = m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (!reading.folders.isEmpty())
        m_watcher.addPaths(reading.folders.mid(0, MaxWatchedFolders));
    if (std::exchange(m_readAgain, false))
        StartReading();
    Q_EMIT Changed();
}

TFavoritesIndex::Reading TFavoritesIndex::Read(const QString &FolderPath)
{
    Reading reading;
    QStringList pending{FolderPath};
    // A folder linked into itself is read once.
    QSet<QString> seen;
    while (!pending.isEmpty()) {
        const QString folder = pending.takeFirst();
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen.insert(canonical);
        const FavoritesFolder::Listing listing = FavoritesFolder::List(folder);
        if (!listing.readable)
            continue;
        reading.folders.append(folder);
        for (const FavoritesFolder::Entry &entry : listing.entries) {
            if (entry.isFolder)
                pending.append(entry.path);
            else if (const QString url = FavoritesFolder::ReadShortcutUrl(entry.path);
                     !url.isEmpty())
                reading.shortcuts.append({entry.name, url});
        }
    }
    return reading;
}
