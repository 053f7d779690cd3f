// Any bytes as a bookmark file: the reader neither crashes nor hangs, and what it gives back is
// a tree of the promised shape.

#include "FuzzChecks.h"
#include "platform/bookmarks/BookmarkHtml.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsCollapsed(const QString &title)
{
    return !title.startsWith(u' ') && !title.endsWith(u' ') && !title.contains(u"  ")
        && !title.contains(u'\n') && !title.contains(u'\t') && !title.contains(u'\r');
}

void CheckNode(const BookmarkNode &node)
{
    Require(IsCollapsed(node.title), "a title has its white space collapsed", node.title);
    if (node.kind == BookmarkNode::Kind::Link)
        Require(node.children.isEmpty(), "a link holds no children", node.title);
    for (const BookmarkNode &child : node.children)
        CheckNode(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const BookmarkReadResult result =
        ReadBookmarkHtml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!result.ok) {
        Require(!result.error.isEmpty(), "a failed read says why");
        return 0;
    }
    CheckNode(result.root);
    return 0;
}
