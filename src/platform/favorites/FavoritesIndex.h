#pragma once

#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Every shortcut of the favorites folder and of its sub-folders, by title and address, for the
// address box to search as the person types. The folder is read on a worker thread when it is
// first searched, and again when something in it changes; until the first reading is in, a search
// finds nothing.
class TFavoritesIndex : public QObject
{
    Q_OBJECT

public:
    struct Shortcut
    {
        QString title;
        QString url;
    };

    // Reads the folder again ChangeDelayMs after it last changed.
    TFavoritesIndex(const QString &FolderPath, int ChangeDelayMs, QObject *parent = nullptr);
    ~TFavoritesIndex() override;

    // The shortcuts whose title or address holds every one of Words (ignoring case), folders
    // before their sub-folders, at most Limit.
    QList<Shortcut> Matching(const QStringList &Words, int Limit);
    // Returns once the reading under way, if any, is in.
    void WaitForReading();

Q_SIGNALS:
    // A reading came in: a search may now find other shortcuts.
    void Changed();

private:
    struct Reading
    {
        QList<Shortcut> shortcuts;
        QStringList folders;
    };

    static Reading Read(const QString &FolderPath);
    void StartReading();
    void TakeReading();

    const QString m_folderPath;
    QList<Shortcut> m_shortcuts;
    bool m_started = false;
    bool m_readAgain = false;
    QFutureWatcher<Reading> m_reading;
    QFileSystemWatcher m_watcher;
    QTimer m_changeDelay;
};
