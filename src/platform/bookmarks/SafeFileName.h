#pragma once

#include <QString>

#include <functional>

// One harmless file-name component made from a bookmark title, at most maxBytes bytes of UTF-8
// (a limit below 1 counts as 1). It can be created in any folder and copied to Windows: no path
// separator, reserved or control character, device name, leading dot, or trailing dot or space.
QString SafeFileNameComponent(const QString &title, int maxBytes);

// base + extension, or base followed by " (2)", " (3)"… before the extension, the first that
// `taken` says is free. The base is made safe and shortened so that the whole name, extension
// (with its dot, e.g. ".html", or empty) included, fits in maxBytes bytes of UTF-8; the extension
// itself must leave room for a character.
QString UniqueFileName(const QString &base, const QString &extension,
                       const std::function<bool(const QString &)> &taken, int maxBytes = 255);

// Whether name may be a rewritten form of some other title (replaced characters, a cut, a
// number added): only then is the true title worth looking up.
bool CouldBeRewritten(const QString &name);
