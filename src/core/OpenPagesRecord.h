#pragma once

#include <QString>
#include <QStringList>

// The addresses of the open pages, kept in a small file while the program runs, so that a
// crash does not lose them. A clean exit removes the file: one found at start-up was left by a
// run that did not end cleanly.
class TOpenPagesRecord
{
public:
    // A record longer than this was not written by us.
    static constexpr qint64 MaxFileSize = 1 << 20;

    explicit TOpenPagesRecord(const QString &FilePath);

    // The addresses that an earlier run left, in tab order; none after a clean exit.
    QStringList Left() const;
    // Writes the addresses (blank pages left out) when they differ from what is on disk, in one
    // step so that a crash mid-way leaves the old record whole, into a file that only its owner
    // may read. False when writing failed.
    bool Keep(const QStringList &Addresses);
    // A clean exit: nothing is left to offer.
    void Finish();

private:
    QString m_filePath;
    QStringList m_written;
    bool m_hasWritten = false;
};
