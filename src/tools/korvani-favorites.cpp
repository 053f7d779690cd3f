// Lists, imports and exports Korvani's favorites folder from the command line, with the same
// code as the browser's favorites menu.
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesTransfer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

namespace {

// A function-local static made on first use and shared by every call, so all output goes through
// one buffered stream that flushes when it is destroyed after main returns.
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

// Recursive. A folder prints its title with a trailing "/" and then its children two spaces
// further in; any other node prints its title, a tab and its URL. At depth 2, for example, lines
// start with 4 spaces.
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

// Returns 1, so "return Fail(...)" ends main with status 1; a wrong command line ends with 2
// instead.
int Fail(const QString &Message)
{
    Err() << "korvani-favorites: " << Message << "\n";
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Set before DefaultPath() runs below to give the --folder option its default.
    QCoreApplication::setApplicationName(QStringLiteral("Korvani"));
    // The command-line parser's own words (usage, options, errors) in Chinese too.
    QTranslator qtTexts;
    // The translator lives on the stack until main returns. When it cannot be loaded, the parser's
    // texts stay English and nothing is reported.
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("列出、导入和导出 Korvani 的收藏夹。\n\n"
                       "  list           列出每个文件夹和收藏\n"
                       "  import 文件    把 HTML 书签文件读入以它命名的子文件夹\n"
                       "  export 文件    把全部收藏写入 HTML 书签文件"));
    parser.addHelpOption();
    // The default is DefaultPath(), so value() always returns a folder; isSet() is what tells
    // whether the user named one.
    const QCommandLineOption folderOption(QStringLiteral("folder"),
                                          QStringLiteral("以“文件夹”作为收藏夹文件夹。"),
                                          QStringLiteral("文件夹"), FavoritesFolder::DefaultPath());
    parser.addOption(folderOption);
    parser.addPositionalArgument(QStringLiteral("命令"), QStringLiteral("list、import 或 export"));
    // process() handles --help and unknown options on its own and ends the program there.
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    // With no arguments this is an empty string, which matches no command and falls through to the
    // help text.
    const QString command = arguments.value(0);
    const QString folder = parser.value(folderOption);
    // Anything after "list" makes the command line invalid, and it falls through to the help text.
    if (command == QLatin1String("list") && arguments.size() == 1) {
        // A profile that never kept a favorite has no folder yet: it lists nothing. A folder
        // named on the command line must be there, or the name is mistaken.
        if (!QFileInfo(folder).isDir()) {
            if (parser.isSet(folderOption))
                return Fail(QStringLiteral("收藏夹文件夹不存在：%1").arg(folder));
            return 0;
        }
        // The root's children are printed at depth 0, with no indent.
        List(FavoritesTransfer::ReadTree(folder), 0);
        return 0;
    }
    // Each of these commands takes exactly one file.
    if ((command == QLatin1String("import") || command == QLatin1String("export"))
        && arguments.size() == 2) {
        const QString file = arguments.at(1);
        const bool import = command == QLatin1String("import");
        FavoritesFolder::EnsureExists(folder);
        // An import goes into a subfolder named after the file's name without its last suffix:
        // "bookmarks.backup.html" gives "bookmarks.backup".
        const FavoritesTransfer::Result result = import
            ? FavoritesTransfer::ImportFile(file, folder, QFileInfo(file).completeBaseName())
            : FavoritesTransfer::ExportFile(folder, file);
        if (!result.ok)
            return Fail(result.error);
        // The item count is printed on success; the duplicate and skipped lines are printed only
        // when those counts are above zero.
        Out() << (import ? QStringLiteral("已导入 %1 项。") : QStringLiteral("已导出 %1 项。"))
                     .arg(result.items)
              << "\n";
        if (result.duplicates > 0)
            Out() << QStringLiteral("%1 个收藏已在收藏夹中，没有重复导入。").arg(result.duplicates)
                  << "\n";
        if (result.skipped > 0)
            Out() << QStringLiteral("已跳过 %1 个无法打开的项目。").arg(result.skipped) << "\n";
        return 0;
    }
    // Any other command or argument count prints the full help text to stderr and ends with status
    // 2.
    Err() << parser.helpText();
    return 2;
}
