#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// A program of this name that runs a shell script of the test's instead of the real one: it
// stands first on PATH for as long as this object lives.
class FakeProgram
{
public:
    FakeProgram(const QString &name, const QByteArray &script) : m_path(qgetenv("PATH"))
    {
        QFile file(m_folder.filePath(name));
        m_ready = file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n" + script) > 0
            && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        file.close();
        qputenv("PATH", m_folder.path().toUtf8() + ':' + m_path);
    }
    ~FakeProgram() { qputenv("PATH", m_path); }
    FakeProgram(const FakeProgram &) = delete;
    FakeProgram &operator=(const FakeProgram &) = delete;

    bool IsReady() const { return m_ready; }
    // A file in the program's own folder, for it to write what it was given.
    QString FilePath(const QString &name) const { return m_folder.filePath(name); }

    // A script that writes its arguments, each ended by Separator, into Record, which appears
    // only once it is whole.
    static QByteArray Recorder(const QString &record, const QByteArray &separator)
    {
        const QByteArray file = record.toUtf8();
        return "printf '%s" + separator + "' \"$@\" > \"" + file + ".part\"\nmv \"" + file
            + ".part\" \"" + file + "\"\n";
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
    bool m_ready = false;
};
