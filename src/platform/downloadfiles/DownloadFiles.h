#pragma once

#include <QString>

// The file side of a download, apart from the engine: the name offered, the temporary name the
// file carries while it is written, and the move to its chosen name once it is whole.
namespace DownloadFiles {

// The name a server or page suggests made one harmless file name: no folder part, no leading
// dot, nothing a file system refuses.
QString SafeName(const QString &Suggested);

// The person's download folder, made when it is not there yet, so that a save dialog can
// always start in it.
QString Folder();

// Where the file is written until it is complete: "<name>.part" in the same folder, numbered
// when that is taken.
QString TemporaryPath(const QString &FinalPath);

// FinalPath, or, when a file of that name exists, the first free "<name> (2).<ext>", … beside it.
QString FreePath(const QString &FinalPath);

// Gives the complete temporary file its final name and returns the path it now has. An existing
// file of that name is replaced only when Replace says the person agreed to it; otherwise a free
// name beside it is taken. Empty when the file could not be moved: the temporary file is then
// removed, so that no half-done file is left behind.
QString Complete(const QString &TemporaryPath, const QString &FinalPath, bool Replace);

} // namespace DownloadFiles
