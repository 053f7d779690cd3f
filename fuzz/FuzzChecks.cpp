/*
 * Holds the checks the fuzz targets share: Require aborts with a message when a condition fails,
 * IsWellFormedUtf16 looks for lone surrogates, and StoredAs tests an address against its stored
 * form.
 */
#include "FuzzChecks.h"

#include "platform/bookmarks/AddressForm.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

void Require(bool condition, const char *what, const QString &detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

bool IsWellFormedUtf16(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

bool StoredAs(const QString &address, const QString &stored)
{
    const QByteArray form = StoredAddress(address);
    // The second half requires that storing the stored form again changes nothing.
    return QString::fromLatin1(form) == stored && StoredAddress(stored) == form;
}
