#include "support/ShellTestCase.h"

#include "page/U_WebForm.h"
#include "platform/controls/TStatusBar.h"
#include "platform/shell/TFileDialog.h"
#include "support/PageEngineDoor.h"

#include <QAbstractProxyModel>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWebEnginePage>

#include <memory>
#include <optional>

// Qt's own texts and the engine's pages speak Chinese like the rest of the interface, and a
// screen reader finds the bars by Chinese names and hears the status text.
class TestChinese : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void qtTexts_data();
    void qtTexts();
    void connectionErrorPage();
    void accessibleNames_data();
    void accessibleNames();
    void statusBarTextReachesScreenReaders();
};

namespace {
using TextOf = QString (*)(ShellFixture &);

template<QMessageBox::StandardButton Button> QString MessageBoxButton(ShellFixture &)
{
    QMessageBox box;
    box.setStandardButtons(Button);
    return box.button(Button)->text();
}

std::unique_ptr<QFileDialog> OpenDialog()
{
    auto dialog = std::make_unique<TFileDialog>(nullptr);
    dialog->setDirectory(QDir::tempPath());
    return dialog;
}

QString LookInLabel(ShellFixture &)
{
    const auto dialog = OpenDialog();
    return dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
}

QString OpenButton(ShellFixture &)
{
    const auto dialog = OpenDialog();
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->text();
}

// What the file dialog's list shows in Column for the entry Name that Make makes in an empty
// folder.
QString FileListText(void (*Make)(const QDir &Folder, const QString &Name), int Column)
{
    QTemporaryDir parent;
    Make(QDir(parent.path()), QStringLiteral("sub"));
    TFileDialog dialog(nullptr);
    dialog.setDirectory(parent.path());
    auto *files = dialog.findChild<QFileSystemModel *>();
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!files || !list)
        return QString();
    const QModelIndex file = files->index(parent.filePath(QStringLiteral("sub")), Column);
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(list->model());
    const QModelIndex shown = proxy ? proxy->mapFromSource(file) : file;
    TestSupport::WaitUntil([&shown] { return !shown.data().toString().isEmpty(); });
    // As the list shows it: cut short where the column is too narrow.
    const int frame = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->fontMetrics().elidedText(shown.data().toString(), list->textElideMode(),
                                          list->header()->sectionSize(Column) - 2 * frame);
}

// The type the list gives a folder; Qt's own catalogue lacks it.
QString FolderType(ShellFixture &)
{
    return FileListText([](const QDir &Folder, const QString &Name) { Folder.mkdir(Name); }, 2);
}

// The date the list gives a file last changed on 13 December 2026 at 12:05: a system locale
// in English or "C" would write "13 Dec 2026".
QString FileDate(ShellFixture &)
{
    const auto make = [](const QDir &Folder, const QString &Name) {
        QFile file(Folder.filePath(Name));
        if (file.open(QIODevice::WriteOnly))
            file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(12, 5)),
                             QFileDevice::FileModificationTime);
    };
    return FileListText(make, 3);
}

// The size the list gives a file of 500 bytes: "500 bytes" in an English or "C" system locale.
QString FileSize(ShellFixture &)
{
    const auto make = [](const QDir &Folder, const QString &Name) {
        QFile file(Folder.filePath(Name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(500, 'x'));
    };
    return FileListText(make, 1);
}

QWebEnginePage *PageOf(ShellFixture &shell)
{
    return TPageEngineDoor::Browser(shell.Main().ActivePage())->page();
}

template<QWebEnginePage::WebAction Action> QString EngineAction(ShellFixture &shell)
{
    return PageOf(shell)->action(Action)->text();
}

// Empty when the page does not answer in time. The answer is kept apart from this function's
// locals, since it may still come after the function has given up.
QString PlainText(QWebEnginePage *page)
{
    const auto text = std::make_shared<std::optional<QString>>();
    page->toPlainText([text](const QString &value) { *text = value; });
    if (!TestSupport::WaitUntil([&text] { return text->has_value(); }, 5000))
        return QString();
    return **text;
}

// An address on 127.0.0.1 where nothing listens.
QUrl ClosedLoopbackPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        qFatal("no free loopback port");
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
}
} // namespace

Q_DECLARE_METATYPE(TextOf)

void TestChinese::qtTexts_data()
{
    QTest::addColumn<TextOf>("textOf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("message box OK")
        << TextOf(MessageBoxButton<QMessageBox::Ok>) << QStringLiteral("确定");
    QTest::newRow("message box Cancel")
        << TextOf(MessageBoxButton<QMessageBox::Cancel>) << QStringLiteral("取消");
    QTest::newRow("message box Yes")
        << TextOf(MessageBoxButton<QMessageBox::Yes>) << QStringLiteral("是(&Y)");
    QTest::newRow("message box No")
        << TextOf(MessageBoxButton<QMessageBox::No>) << QStringLiteral("否(&N)");
    QTest::newRow("file dialog Look in") << TextOf(LookInLabel) << QStringLiteral("查找范围：");
    QTest::newRow("file dialog Open") << TextOf(OpenButton) << QStringLiteral("打开(&O)");
    QTest::newRow("file dialog folder type") << TextOf(FolderType) << QStringLiteral("文件夹");
    QTest::newRow("file dialog date") << TextOf(FileDate) << QStringLiteral("2026/12/13 12:05");
    QTest::newRow("file dialog size") << TextOf(FileSize) << QStringLiteral("500 字节");
    QTest::newRow("engine Back") << TextOf(EngineAction<QWebEnginePage::Back>)
                                 << QStringLiteral("后退");
    QTest::newRow("engine Copy") << TextOf(EngineAction<QWebEnginePage::Copy>)
                                 << QStringLiteral("复制");
    QTest::newRow("engine Inspect")
        << TextOf(EngineAction<QWebEnginePage::InspectElement>) << QStringLiteral("审核");
}

void TestChinese::qtTexts()
{
    QFETCH(TextOf, textOf);
    QFETCH(QString, expected);
    QCOMPARE(textOf(*m_shell), expected);
}

void TestChinese::connectionErrorPage()
{
    const QUrl refused = ClosedLoopbackPort();
    m_shell->Main().ActivePage()->NavigatePage(refused.toString(), false);
    QWebEnginePage *page = PageOf(*m_shell);
    QString text;
    QTRY_VERIFY_WITH_TIMEOUT((text = PlainText(page)).contains(u"ERR_CONNECTION_REFUSED"),
                             TestSupport::LoadTimeoutMs);
    QVERIFY2(text.contains(QStringLiteral("无法访问此网站")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("127.0.0.1 拒绝了我们的连接请求")), qPrintable(text));
}

void TestChinese::accessibleNames_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("main tool bar")
        << QStringLiteral("tblMainToolBar") << QAccessible::ToolBar << QStringLiteral("标准按钮");
    QTest::newRow("address bar") << QStringLiteral("tblAddressBar") << QAccessible::ToolBar
                                 << QStringLiteral("地址栏");
    QTest::newRow("tab bar") << QStringLiteral("CoolBarPageControl") << QAccessible::ToolBar
                             << QStringLiteral("网页标签");
    QTest::newRow("tab strip") << QStringLiteral("PageControl") << QAccessible::PageTabList
                               << QStringLiteral("网页标签");
    QTest::newRow("status bar") << QStringLiteral("StatusBar") << QAccessible::StatusBar
                                << QStringLiteral("状态栏");
}

void TestChinese::accessibleNames()
{
    QFETCH(QString, objectName);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    auto *widget = m_shell->Main().findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// The description is what a screen reader speaks for the bar; Qt offers no public way to watch
// the change events it is told of without a screen reader attached.
void TestChinese::statusBarTextReachesScreenReaders()
{
    TStatusBar *bar = m_shell->StatusBar();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bar);

    bar->SetPanelText(0, QStringLiteral("正在打开网页"));
    bar->SetPanelText(2, QStringLiteral("脱机"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("正在打开网页 脱机"));

    bar->SetPanelText(0, QString());
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("脱机"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("状态栏"));
}

KORVANI_TEST_MAIN(TestChinese)
#include "tst_chinese.moc"
