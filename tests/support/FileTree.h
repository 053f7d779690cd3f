#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace TestSupport {

// Every file and folder below root, hidden ones too, relative to it, sorted: what a test
// compares to see that work changed nothing, or exactly what it should.
inline QStringList FileTree(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace TestSupport
