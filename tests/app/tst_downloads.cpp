/*
 * Drives the shell's downloads end to end. A loopback server serves bytes or a page, the page in
 * front is sent there, and queued modal answers stand in for the person at the save dialog, the
 * overwrite question and the multiple-downloads question. Each test then reads the outcome from
 * three places: the file on disk, the one line of the downloads list, and the status bar's first
 * panel. The namespace helpers build payloads, read files and answer the save dialog. The class
 * helpers find the list, its state column and its buttons by caption; the list exists only after a
 * first download or the menu command.
 */
#include "platform/browser/Downloads.h"
#include "platform/browser/TWebPage.h"
#include "platform/controls/TStatusBar.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QWebEnginePage>

#include <algorithm>

using TestSupport::AnswerMessage;
using TestSupport::Dismiss;
using TestSupport::ModalAnswers;

namespace {

// Bytes of every value, so that nothing on the way may change a single one unseen.
QByteArray ServedBytes(int Size)
{
    // Each block of 256 bytes holds every value once, because 7 is odd, and the i / 256 term
    // shifts each block by one. For example, byte 1 is 7, and byte 256 is (1792 + 1) % 256 = 1,
    // not 0. So a lost, repeated or swapped block changes the content. Qt::Uninitialized skips
    // zero filling, since the loop writes every byte.
    QByteArray bytes(Size, Qt::Uninitialized);
    for (int i = 0; i < Size; ++i)
        bytes[i] = char((i * 7 + i / 256) % 256);
    return bytes;
}

QByteArray ReadFile(const QString &Path)
{
    QFile file(Path);
    // A missing or unreadable file gives an empty array, so a compare against served bytes fails
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString DownloadFolder()
{
    // The folder the save dialog is expected to open in, and the one that must stay empty when a
    // save is cancelled.
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QStringList FilesIn(const QString &Folder)
{
    // Hidden and system entries are counted too, so a leftover partial file with a leading dot
    // still shows. Names come back in the folder's default name order, which the expected lists
    // follow.
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// What the save dialog offered: its title, its folder and the name in its field.
struct Offer
{
    QString title;
    QString folder;
    QString name;
};

// Answers the save dialog as a person does: notes what it offers, types the path and accepts;
// with no path, cancels.
TestSupport::ModalAnswer SaveTo(const QString &Path, Offer *Offered = nullptr)
{
    // Path and Offered are captured by value, so the Offer itself must outlive the answer; the
    // tests keep it on their own stack.
    return [Path, Offered](QWidget *Modal) {
        auto *dialog = qobject_cast<QFileDialog *>(Modal);
        auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // A dialog that is not a Qt file dialog, or has no name field, is dismissed so the wait
        // for modals does not hang on it.
        if (!dialog || !name) {
            Dismiss(Modal);
            return;
        }
        // The offer is noted before the cancel branch, so a cancelled dialog still reports what it
        // proposed.
        if (Offered)
            *Offered = {dialog->windowTitle(), dialog->directory().absolutePath(), name->text()};
        if (Path.isEmpty()) {
            dialog->reject();
            return;
        }
        // A full path typed into the name field overrides both the offered folder and the offered
        // name. The dialog is then accepted through its slot, as its save button would do.
        name->setText(Path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Takes the place of the desktop's program for local files, noting what it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Q_INVOKABLE lets QDesktopServices call it by the method name given to setUrlHandler. Each
    // call appends, so the order of opens is kept.
    Q_INVOKABLE void Open(const QUrl &Url) { urls.append(Url); }
    QList<QUrl> urls;
};

} // namespace

// Links the engine does not show, and pages saved from the context menu, go to a file the
// person chooses, through the downloads list.
class TestDownloads : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void downloadWritesTheServedBytes_data();
    void downloadWritesTheServedBytes();
    void suggestedNameIsMadeSafeAndCancelWritesNothing_data();
    void suggestedNameIsMadeSafeAndCancelWritesNothing();
    void cancelledDownloadLeavesNoFile();
    void unwritableFolderFails();
    void existingFileIsReplacedOnlyWhenAgreed_data();
    void existingFileIsReplacedOnlyWhenAgreed();
    void contextMenuSavePageAsksWhereToo();
    void finishedDownloadOpensItsFileAndFolder();
    void commandShowsTheList();
    void aPageDownloadingMoreIsAskedAboutOnce_data();
    void aPageDownloadingMoreIsAskedAboutOnce();

private:
    // Navigates the page in front to the route and waits until the modals have been answered.
    void Navigate(const LoopbackServer &Server, const QString &Route, const ModalAnswers &Modals,
                  int ModalCount);
    QTreeWidget *List() const;
    // The state column of the list's only line.
    QString OnlyState() const;
    QPushButton *ListButton(const QString &Caption) const;
};

void TestDownloads::Navigate(const LoopbackServer &Server, const QString &Route,
                             const ModalAnswers &Modals, int ModalCount)
{
    // The wait ends once the answered modals reach ModalCount. If fewer dialogs appear, it fails
    // after the load timeout.
    m_shell->Main().ActivePage()->NavigatePage(Server.Url(Route).toString(), false);
    QTRY_COMPARE_WITH_TIMEOUT(Modals.Seen().size(), ModalCount, TestSupport::LoadTimeoutMs);
}

QTreeWidget *TestDownloads::List() const
{
    // Found by object name in the main window. It is null until the first download or the menu
    // command makes the list.
    return m_shell->Main().findChild<QTreeWidget *>(QStringLiteral("lvDownloads"));
}

QString TestDownloads::OnlyState() const
{
    // The list is made with the first download.
    const QTreeWidget *list = List();
    // Empty unless the list exists with exactly one line, so a QTRY wait keeps polling instead of
    // reading a missing item. Column 2 holds the state caption.
    return list && list->topLevelItemCount() == 1 ? list->topLevelItem(0)->text(2) : QString();
}

QPushButton *TestDownloads::ListButton(const QString &Caption) const
{
    // Searches every push button under the list's parent widget for an exact caption. The list
    // must already exist, and the result is null when no button carries the caption.
    for (QPushButton *button : List()->parentWidget()->findChildren<QPushButton *>()) {
        if (button->text() == Caption)
            return button;
    }
    return nullptr;
}

void TestDownloads::downloadWritesTheServedBytes_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("offered");
    // Rows: a Content-Disposition name with non-ASCII letters, and an unknown type with no header,
    // where the offered name is the route's last part.
    QTest::newRow("attachment") << QByteArray("application/octet-stream")
                                << QByteArray(
                                       "Content-Disposition: attachment; filename=\"数据.bin\"")
                                << QStringLiteral("数据.bin");
    QTest::newRow("unknown type") << QByteArray("application/x-korvani-unknown") << QByteArray()
                                  << QStringLiteral("archive.kvn");
}

void TestDownloads::downloadWritesTheServedBytes()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, header);
    QFETCH(QString, offered);
    // 300 KiB, 307200 bytes of the pattern, compared whole once the download finishes.
    const QByteArray bytes = ServedBytes(300 * 1024);
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/archive.kvn"), contentType, bytes);
    if (!header.isEmpty())
        server.AddHeader(QStringLiteral("/archive.kvn"), header);
    QTemporaryDir folder;
    // The typed name differs from the offered one, so the file check shows that the person's
    // choice is written and nothing under the offered name.
    const QString path = folder.filePath(QStringLiteral("保存的.bin"));
    Offer offer;
    ModalAnswers modals({SaveTo(path, &offer)});
    Navigate(server, QStringLiteral("/archive.kvn"), modals, 1);

    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QFileDialog")});
    QCOMPARE(offer.title, QStringLiteral("保存文件"));
    QCOMPARE(offer.folder, DownloadFolder());
    QCOMPARE(offer.name, offered);
    // The finished state is awaited before reading the file, because the dialog's answer comes
    // before the transfer ends.
    QTRY_COMPARE_WITH_TIMEOUT(OnlyState(), QStringLiteral("已完成"), TestSupport::LoadTimeoutMs);
    QCOMPARE(ReadFile(path), bytes);
    // Exactly one file remains: no partial file or copy under the offered name is left beside it.
    QCOMPARE(FilesIn(folder.path()), QStringList{QStringLiteral("保存的.bin")});
    QVERIFY(List()->isVisible());
    QCOMPARE(List()->window()->windowTitle(), QStringLiteral("下载"));
    QCOMPARE(m_shell->StatusBar()->PanelText(0), QStringLiteral("保存的.bin 下载完成"));
}

void TestDownloads::suggestedNameIsMadeSafeAndCancelWritesNothing_data()
{
    QTest::addColumn<QByteArray>("fileName");
    // Three suggested names that would reach outside the download folder or hide in it: parent
    // steps, an absolute path and a leading dot.
    QTest::newRow("parent folders") << QByteArray("../../evil.sh");
    QTest::newRow("absolute") << QByteArray("/etc/evil.sh");
    QTest::newRow("hidden") << QByteArray(".evil.sh");
}

void TestDownloads::suggestedNameIsMadeSafeAndCancelWritesNothing()
{
    QFETCH(QByteArray, fileName);
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/get"), "application/octet-stream", "#!/bin/sh\n");
    server.AddHeader(QStringLiteral("/get"),
                     "Content-Disposition: attachment; filename=\"" + fileName + '"');
    Offer offer;
    // The save dialog is cancelled, but its offer is still recorded for the checks below.
    ModalAnswers modals({SaveTo(QString(), &offer)});
    Navigate(server, QStringLiteral("/get"), modals, 1);

    // In every row, the offered name keeps its core word yet has no slash and no leading dot.
    QVERIFY2(offer.name.contains(QLatin1String("evil")), qPrintable(offer.name));
    QVERIFY2(!offer.name.contains(u'/') && !offer.name.startsWith(u'.'), qPrintable(offer.name));
    QCOMPARE(offer.folder, DownloadFolder());
    // Cancelling writes nothing to the download folder and adds no line to the list, which may not
    // even exist yet.
    QCOMPARE(FilesIn(DownloadFolder()), QStringList());
    QVERIFY(!List() || List()->topLevelItemCount() == 0);
}

void TestDownloads::cancelledDownloadLeavesNoFile()
{
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/big.bin"), "application/octet-stream",
                    ServedBytes(1024 * 1024));
    // The server stops after 64 KiB of 1 MiB, so the download stays running at 65536 / 1048576 =
    // 6.25%. Both the list and the status bar show this as 6%.
    server.StallAfter(QStringLiteral("/big.bin"), 64 * 1024);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.bin"));
    ModalAnswers modals({SaveTo(path)});
    Navigate(server, QStringLiteral("/big.bin"), modals, 1);
    QTRY_COMPARE_WITH_TIMEOUT(OnlyState(), QStringLiteral("正在下载 6%"),
                              TestSupport::LoadTimeoutMs);
    QCOMPARE(m_shell->StatusBar()->PanelText(0), QStringLiteral("正在下载 big.bin：6%"));
    // Written under a temporary name until complete (the engine may add its own ending).
    const QStringList running = FilesIn(folder.path());
    QVERIFY2(running.size() == 1 && running.constFirst().startsWith(QLatin1String("big.bin.part")),
             qPrintable(running.join(u',')));

    // While the transfer runs, the list's cancel button must be enabled; it is clicked as a person
    // would.
    QPushButton *cancel = ListButton(QStringLiteral("取消"));
    QVERIFY(cancel && cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(OnlyState(), QStringLiteral("已取消"), TestSupport::LoadTimeoutMs);
    // QTRY, because the partial file may be removed after the state caption changes.
    QTRY_COMPARE(FilesIn(folder.path()), QStringList());
    // The transfer itself ends: the server is left with no connection to send on.
    QTRY_COMPARE(server.OpenConnections(), 0);
    QCOMPARE(m_shell->StatusBar()->PanelText(0), QStringLiteral("big.bin 下载已取消"));
    // Once cancelled, both cancel and open are disabled. ListButton gives null for a missing
    // caption, so both buttons must be present.
    for (const QString &caption : {QStringLiteral("取消"), QStringLiteral("打开")})
        QVERIFY(!ListButton(caption)->isEnabled());
}

void TestDownloads::unwritableFolderFails()
{
    // A folder's rights do not stop the superuser, whom tests may run as: a plain file in place
    // of the folder stops everyone.
    QTemporaryFile notAFolder;
    // Opening creates the temporary file on disk, so the path below really runs through a plain
    // file.
    QVERIFY(notAFolder.open());
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/file.bin"), "application/octet-stream", "served");
    // A path whose folder part is a file cannot be created, whatever the rights.
    const QString path = notAFolder.fileName() + QStringLiteral("/file.bin");
    ModalAnswers modals({SaveTo(path)});
    Navigate(server, QStringLiteral("/file.bin"), modals, 1);
    // The failure state and the status text both start with a fixed caption followed by the
    // reason, so only the start is compared.
    QTRY_VERIFY2_WITH_TIMEOUT(OnlyState().startsWith(QStringLiteral("失败：")),
                              qPrintable(OnlyState()), TestSupport::LoadTimeoutMs);
    QVERIFY(m_shell->StatusBar()->PanelText(0).startsWith(QStringLiteral("file.bin 下载失败：")));
    // Nothing was created at the chosen path.
    QVERIFY(!QFile::exists(path));
}

void TestDownloads::existingFileIsReplacedOnlyWhenAgreed_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("modalCount");
    // Refused, the dialog stays for another name; it is cancelled then.
    QTest::newRow("no") << int(QMessageBox::No) << QByteArray("kept") << 3;
    // When agreed, the served bytes replace the 4 bytes that were there. Only the save dialog and
    // the question are seen, 2 modals.
    QTest::newRow("yes") << int(QMessageBox::Yes) << QByteArray("served") << 2;
}

void TestDownloads::existingFileIsReplacedOnlyWhenAgreed()
{
    QFETCH(int, button);
    QFETCH(QByteArray, content);
    QFETCH(int, modalCount);
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/file.bin"), "application/octet-stream", "served");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file.bin"));
    QFile existing(path);
    // A 4-byte file is put in place first, so the save dialog's answer collides with it.
    QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("kept") == 4);
    existing.close();
    QString question;
    ModalAnswers modals(
        {SaveTo(path), AnswerMessage(QMessageBox::StandardButton(button), &question)});
    Navigate(server, QStringLiteral("/file.bin"), modals, modalCount);

    // The question names the file it would replace.
    QVERIFY2(question.contains(QLatin1String("file.bin")), qPrintable(question));
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(path), content, TestSupport::LoadTimeoutMs);
    // Either way one file remains: replacing leaves neither the old file nor a partial one beside
    // it.
    QTRY_COMPARE(FilesIn(folder.path()), QStringList{QStringLiteral("file.bin")});
}

void TestDownloads::contextMenuSavePageAsksWhereToo()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.mhtml"));
    // A page with a known title and body, so that both the offered name and the saved content can
    // be checked.
    m_shell->LoadTitled(QStringLiteral("Kept Page"), "<p>kept words</p>");
    Offer offer;
    ModalAnswers modals({SaveTo(path, &offer)});
    // The engine's own save-page action is triggered on the engine page behind the tab, the same
    // action the context menu offers.
    TPageEngineDoor::Browser(m_shell->Main().ActivePage())
        ->page()
        ->triggerAction(QWebEnginePage::SavePage);
    QTRY_COMPARE_WITH_TIMEOUT(OnlyState(), QStringLiteral("已完成"), TestSupport::LoadTimeoutMs);

    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QFileDialog")});
    // The offered name begins with the page title; its ending is not checked.
    QVERIFY2(offer.name.startsWith(QLatin1String("Kept Page")), qPrintable(offer.name));
    // The page body is found in the file written at the typed path.
    QVERIFY(ReadFile(path).contains("kept words"));
    QCOMPARE(FilesIn(folder.path()), QStringList{QStringLiteral("page.mhtml")});
}

void TestDownloads::finishedDownloadOpensItsFileAndFolder()
{
    UrlRecorder opened;
    // File URLs opened through QDesktopServices now go to the recorder instead of the desktop. The
    // scope guard removes the handler on every exit, including a failing check.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    const auto restore =
        qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/file.bin"), "application/octet-stream", "served");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file.bin"));
    ModalAnswers modals({SaveTo(path)});
    Navigate(server, QStringLiteral("/file.bin"), modals, 1);
    QTRY_COMPARE_WITH_TIMEOUT(OnlyState(), QStringLiteral("已完成"), TestSupport::LoadTimeoutMs);

    // Open, then open-folder, in that order. The compare below expects the file first, then its
    // folder.
    for (const QString &caption : {QStringLiteral("打开"), QStringLiteral("打开所在文件夹")}) {
        QPushButton *button = ListButton(caption);
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Both requests arrive as local-file URLs: the downloaded file itself and the folder holding
    // it.
    QCOMPARE(opened.urls,
             (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(folder.path())}));
}

void TestDownloads::commandShowsTheList()
{
    // No list exists before first use.
    QVERIFY(!List());
    // Chosen from the tools menu, the list is made and shown in its own titled window, and the
    // action carries Ctrl+J.
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("工具(&O)"), QStringLiteral("下载")));
    QTRY_VERIFY(List() && List()->isVisible());
    QCOMPARE(List()->window()->windowTitle(), QStringLiteral("下载"));
    QCOMPARE(m_shell->Action("Ac_Downloads")->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
}

void TestDownloads::aPageDownloadingMoreIsAskedAboutOnce_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("saved");
    // Allowed: all four of the page's downloads are saved. Blocked: only the first, which comes
    // before the question.
    QTest::newRow("allowed") << QStringLiteral("允许")
                             << QStringList{QStringLiteral("1.bin"), QStringLiteral("2.bin"),
                                            QStringLiteral("3.bin"), QStringLiteral("4.bin")};
    QTest::newRow("blocked") << QStringLiteral("阻止") << QStringList{QStringLiteral("1.bin")};
}

void TestDownloads::aPageDownloadingMoreIsAskedAboutOnce()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, saved);
    LoopbackServer server;
    // Six files of 1 KiB each: 1 to 4 for the page's script, 5 for the link and 6 for the address
    // box.
    for (int file = 1; file <= 6; ++file)
        server.AddRoute(QStringLiteral("/%1.bin").arg(file), "application/octet-stream",
                        ServedBytes(1024));
    // Four downloads one after another, with no click; and a link for the person.
    server.AddRoute(QStringLiteral("/"), "text/html",
                    "<title>Files</title><a href='5.bin' download onclick='window.clicked = true'"
                    " style='position:fixed;left:0;top:0;width:200px;height:100px'>5</a>"
                    "<script>let file = 0; const next = () => {"
                    "const link = document.createElement('a'); link.href = ++file + '.bin';"
                    "link.download = ''; link.click(); if (file < 4) setTimeout(next, 300); };"
                    "setTimeout(next, 0);</script>");
    QTemporaryDir folder;
    // Answers are used in order: the first file's save dialog; the multiple-downloads question,
    // answered with the row's caption; a save dialog for each further allowed file; then the
    // person's two. The script starts each next download 300 ms after the last, up to four, so the
    // question comes second.
    QList<TestSupport::ModalAnswer> answers{
        SaveTo(folder.filePath(QStringLiteral("1.bin"))),
        [answer](QWidget *Modal) { TestSupport::ClickButton(Modal, answer); }};
    for (const QString &name : saved.mid(1))
        answers.append(SaveTo(folder.filePath(name)));
    // What the person downloads next from the same page, with a click on its link and then from
    // the address box, is not the page's own doing.
    const QStringList persons{QStringLiteral("5.bin"), QStringLiteral("6.bin")};
    // Kept to check that the address-box download offers its own file name.
    Offer last;
    answers.append(SaveTo(folder.filePath(persons[0])));
    answers.append(SaveTo(folder.filePath(persons[1]), &last));
    ModalAnswers modals(answers);
    // Each StatusText emission carries its text as the first argument; the spy lets the blocked
    // notices be counted.
    QSignalSpy status(m_shell->Main().findChild<TDownloadList *>(), &TDownloadList::StatusText);
    // Allowed waits for 4 save dialogs plus the question, 5 modals. Blocked waits for 1 plus the
    // question, 2.
    Navigate(server, QStringLiteral("/"), modals, saved.size() + 1);
    // All four of the page's own have been dealt with before the person's.
    TFrmWeb *page = m_shell->Main().ActivePage();
    // The count reaches 4 in both rows, so blocked requests are counted too. Waiting for it
    // settles the page's last download before the person's click.
    QTRY_COMPARE_WITH_TIMEOUT(TPageEngineDoor::Browser(page)->Application()->Downloads().started, 4,
                              TestSupport::LoadTimeoutMs);
    const QString blocked = QStringLiteral("已阻止 127.0.0.1 下载多个文件。");
    // One blocked notice per refused download: 4 - 4 = 0 when allowed, 4 - 1 = 3 when blocked.
    QCOMPARE(std::count_if(status.cbegin(), status.cend(),
                           [&](const QList<QVariant> &Signal) {
                               return Signal.constFirst().toString() == blocked;
                           }),
             4 - saved.size());
    // The link covers the page's top-left 200 by 100 pixels, so a click at (20, 20) hits it. Its
    // onclick flag confirms the page received the click.
    QVERIFY(m_shell->ClickInPage(page, QPoint(20, 20), QStringLiteral("window.clicked === true")));
    QTRY_COMPARE_WITH_TIMEOUT(modals.Seen().size(), saved.size() + 2, TestSupport::LoadTimeoutMs);
    // The person's second download, typed into the address box.
    page->NavigatePage(server.Url(QStringLiteral("/6.bin")).toString(), false);
    QTRY_COMPARE_WITH_TIMEOUT(modals.Seen().size(), saved.size() + 3, TestSupport::LoadTimeoutMs);

    // Allowed gives 7 modals: save, question, then five saves. Blocked gives 4: save, question,
    // then two saves.
    QStringList expected(saved.size() + 3, QStringLiteral("QFileDialog"));
    expected[1] = QStringLiteral("QMessageBox");
    QCOMPARE(modals.Seen(), expected);
    QCOMPARE(last.name, persons[1]);
    // Only the chosen names are on disk, in name order: 1 to 6 when allowed; 1, 5 and 6 when
    // blocked.
    QTRY_COMPARE_WITH_TIMEOUT(FilesIn(folder.path()), saved + persons, TestSupport::LoadTimeoutMs);
}

KORVANI_TEST_MAIN(TestDownloads)
#include "tst_downloads.moc"
