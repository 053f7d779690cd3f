// Lists, imports and exports Korvani's favorites folder from the command line, with the same
// code as the browser's favorites menu.
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesTransfer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

void List(const BookmarkNode &Folder, int Depth)
{
    const QString indent(Depth * 2, QLatin1Char(' '));
    for (const BookmarkNode &child : Folder.children) {
        if (child.kind == BookmarkNode::Kind::Folder) {
            Out() << indent << child.title << "/\n";
            List(child, Depth + 1);
        } else {
            Out() << indent << child.title << "\t" << child.url << "\n";
        }
    }
}

int Fail(const QString &Message)
{
    Err() << "korvani-favorites: " << Message << "\n";
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvani"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists, imports and exports Korvani's favorites.\n\n"
        "  list           show every folder and favorite\n"
        "  import FILE    read an HTML bookmark file into a sub-folder named after it\n"
        "  export FILE    write all favorites to an HTML bookmark file"));
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("folder"),
                                          QStringLiteral("Use DIR as the favorites folder."),
                                          QStringLiteral("DIR"), FavoritesFolder::DefaultPath());
    parser.addOption(folderOption);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("list, import or export"));
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    const QString folder = parser.value(folderOption);
    if (command == QLatin1String("list") && arguments.size() == 1) {
        // A profile that never kept a favorite has no folder yet: it lists nothing. A folder
        // named on the command line must be there, or the name is mistaken.
        if (!QFileInfo(folder).isDir()) {
            if (parser.isSet(folderOption))
                return Fail(QStringLiteral("收藏夹文件夹不存在：%1").arg(folder));
            return 0;
        }
        List(FavoritesTransfer::ReadTree(folder), 0);
        return 0;
    }
    if ((command == QLatin1String("import") || command == QLatin1String("export"))
        && arguments.size() == 2) {
        const QString file = arguments.at(1);
        FavoritesFolder::EnsureExists(folder);
        const FavoritesTransfer::Result result = command == QLatin1String("import")
            ? FavoritesTransfer::ImportFile(file, folder, QFileInfo(file).completeBaseName())
            : FavoritesTransfer::ExportFile(folder, file);
        if (!result.ok)
            return Fail(result.error);
        Out() << (command == QLatin1String("import") ? "imported " : "exported ") << result.items
              << " items\n";
        if (result.skipped > 0)
            Out() << "skipped " << result.skipped << " items that open nothing\n";
        return 0;
    }
    Err() << parser.helpText();
    return 2;
}
