// Any bytes as a shortcut file: reading never crashes, and what was read, written and read again
// is the same favorite, whose file then stays the same byte for byte.

#include "FuzzChecks.h"
#include "platform/favorites/InternetShortcut.h"

#include <cstddef>
#include <cstdint>

namespace {

QString Describe(const InternetShortcut::Shortcut &shortcut)
{
    return QLatin1Char('<') + shortcut.url + QLatin1String("> \"") + shortcut.title
        + QLatin1String("\" ") + QString::number(shortcut.addDate);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const InternetShortcut::Shortcut first =
        InternetShortcut::Read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray written = InternetShortcut::Write(first);
    const InternetShortcut::Shortcut second = InternetShortcut::Read(written);
    const QString detail = Describe(first) + u'\n' + Describe(second);
    Require(StoredAs(first.url, second.url), "the address as stored", detail);
    Require(InternetShortcut::StoredTitle(first.title) == second.title, "the title as stored",
            detail);
    Require(first.addDate == second.addDate, "the same date", detail);
    Require(InternetShortcut::Write(second) == written,
            "writing what was read back changes nothing", detail);
    return 0;
}
