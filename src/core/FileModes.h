#pragma once

#include <QFileDevice>
#include <QString>

// Who may read what the program writes. What it keeps about the person (history, open pages,
// settings, the engine's profile and cache) is closed to other users whatever the umask, as
// browsers keep their profiles; what the person saves (pages, downloads) follows the umask like
// any other file they create.
namespace FileModes {

// Read and write for the owner alone: 0600.
constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder as needed and lets only its owner in (0700), also when it was open before.
// False when it cannot be made or changed.
bool MakePrivateFolder(const QString &Path);
// The program's data, cache and configuration folders, each made private.
bool MakeProgramFoldersPrivate();

// Closes an existing file to everyone but its owner (0600); true when there is no such file.
bool MakePrivate(const QString &FilePath);
// Creates an empty private file, with its folder, when there is none; closes an existing one.
bool EnsurePrivateFile(const QString &FilePath);

// Gives a file or folder the person saved the mode their umask gives a new one (read and write
// for all, and search for a folder, less the umask), whatever mode it was made with.
bool MakeUsual(const QString &Path);

} // namespace FileModes
