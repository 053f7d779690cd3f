// A bookmark file read, written and read again gives the same tree: what an export writes, an
// import takes back whole. Writing that second tree gives the same bytes again.

#include "FuzzChecks.h"
#include "platform/bookmarks/BookmarkHtml.h"

#include <cstddef>
#include <cstdint>

namespace {

QString Describe(const QString &where, const BookmarkNode &before, const BookmarkNode &after)
{
    return where + QLatin1String("\nfirst:  \"") + before.title + QLatin1String("\" <") + before.url
        + QLatin1String(">\nsecond: \"") + after.title + QLatin1String("\" <") + after.url
        + QLatin1Char('>');
}

void CheckSame(const BookmarkNode &before, const BookmarkNode &after, const QString &where)
{
    // The detail is built once for each node and is printed only if a check fails.
    const QString detail = Describe(where, before, after);
    Require(before.kind == after.kind, "the same kind", detail);
    Require(before.title == after.title, "the same title", detail);
    // Compared through StoredAs rather than by equality, because the second read holds the stored
    // form of the first address.
    Require(StoredAs(before.url, after.url), "the address as stored", detail);
    Require(before.addDate == after.addDate && before.lastModified == after.lastModified,
            "the same dates", detail);
    Require(before.children.size() == after.children.size(), "the same number of children", detail);
    // The path grows by each child's position, so a mismatch names its place, as in "root/2/0".
    for (qsizetype i = 0; i < before.children.size(); ++i)
        CheckSame(before.children[i], after.children[i], where + u'/' + QString::number(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const BookmarkReadResult first =
        ReadBookmarkHtml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Input the reader refuses has nothing to round-trip.
    if (!first.ok)
        return 0;
    const QByteArray written = WriteBookmarkHtml(first.root);
    const BookmarkReadResult second = ReadBookmarkHtml(written);
    Require(second.ok, "a written file reads back", second.error);
    CheckSame(first.root, second.root, QStringLiteral("root"));
    // The second tree must write the very bytes the first did, so writing stays fixed after one
    // round.
    Require(WriteBookmarkHtml(second.root) == written, "writing what was read back changes nothing",
            QString::fromUtf8(written));
    return 0;
}
