/*
 * Drives the Save As, Send Page by mail and Offline commands through the shell's actions, handing
 * ModalAnswers the answers for each modal before the command is triggered. Saving is checked on
 * disk: the file's content, its modes under a chosen umask, a reported failure, and that a saved
 * page loads again with its title. Mailing is checked through the arguments a recording program
 * named xdg-email writes down. The offline tests share the process-wide ConnectedState, so each
 * puts it back online with a scope guard however it ends.
 */
#include "app/commands/OfflineCommands.h"
#include "app/commands/SaveCommands.h"
#include "platform/browser/ConnectedState.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TStatusBar.h"
#include "support/FakeProgram.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardPaths>

#include <sys/stat.h>

using TestSupport::AnswerMessage;
using TestSupport::Dismiss;
using TestSupport::ModalAnswers;

namespace {

// Answers the save dialog as a person does: picks the form in the type list, types the name.
TestSupport::ModalAnswer SaveAs(int FormIndex, const QString &Path)
{
    // The answer runs once the dialog is up; anything that is not a QFileDialog with the named
    // type list and name edit is dismissed, so the command's modal still closes and the test's
    // later checks are the ones that fail.
    return [FormIndex, Path](QWidget *Modal) {
        auto *dialog = qobject_cast<QFileDialog *>(Modal);
        auto *types = Modal->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!dialog || !types || !name) {
            Dismiss(Modal);
            return;
        }
        // Focus goes to the type list first so the Down presses move its selection: FormIndex 2
        // presses Down twice, two entries below where the list starts.
        types->setFocus();
        for (int step = 0; step < FormIndex; ++step)
            QTest::keyClick(types, Qt::Key_Down);
        name->setText(Path);
        // Accept is invoked by name, as a slot, so the dialog closes as its own accept button
        // would close it.
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

} // namespace

// Saving the page in front, sending it by mail, and working offline.
class TestSaveCommands : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void saveAsWritesAPageThatLoadsAgain_data();
    void saveAsWritesAPageThatLoadsAgain();
    void saveAsOffersANameFromThePage_data();
    void saveAsOffersANameFromThePage();
    void savedPageFollowsTheUmask_data();
    void savedPageFollowsTheUmask();
    void saveAsWhereNoFileCanBeIsReported();
    void sendPageAttachesAPrivateWebArchive();
    void offlineRefusesTheNetworkUntilOnlineAgain();
    void offlinePageSaysWhyAndItsButtonGoesOnline();
    void cancelLeavesTheStateAndItsMark();
    void withoutAPageNothingChanges();

private:
    // Switches the work mode with the command, answering its question with Button.
    QString SwitchOffline(QMessageBox::StandardButton Button);
};

// The answer is registered before the trigger because the question is modal and opens inside
// trigger; the message text it answered is filled in and returned so callers can check the
// wording.
QString TestSaveCommands::SwitchOffline(QMessageBox::StandardButton Button)
{
    QString text;
    ModalAnswers modals({AnswerMessage(Button, &text)});
    m_shell->Action("Ac_OffLine")->trigger();
    return text;
}

void TestSaveCommands::saveAsWritesAPageThatLoadsAgain_data()
{
    // Form 1 writes HTML only and form 2 a web archive; formMark is bytes that file must hold: the
    // paragraph itself for HTML, the multipart/related type for the archive.
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("formMark");
    // The name is typed without an extension: the form chosen gives it.
    QTest::newRow("HTML only") << 1 << QStringLiteral("saved.htm")
                               << QByteArray("<p>kept words</p>");
    QTest::newRow("web archive") << 2 << QStringLiteral("saved.mht")
                                 << QByteArray("multipart/related");
}

void TestSaveCommands::saveAsWritesAPageThatLoadsAgain()
{
    QFETCH(int, form);
    QFETCH(QString, file);
    QFETCH(QByteArray, formMark);
    // The folder and all written into it go away when the test returns.
    QTemporaryDir folder;
    m_shell->LoadTitled(QStringLiteral("Saved Page"), "<p>kept words</p>");
    const QString path = folder.filePath(file);
    // The dialog gets the name without extension while path holds the file expected: for the web
    // archive row, saved becomes saved.mht.
    ModalAnswers modals({SaveAs(form, folder.filePath(QStringLiteral("saved")))});
    m_shell->Action("Ac_SaveAs")->trigger();
    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QFileDialog")});
    // Writing goes on after the dialog closes, so the file's size is polled up to the load timeout
    // rather than checked once.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, TestSupport::LoadTimeoutMs);
    QTRY_COMPARE(m_shell->StatusBar()->PanelText(0), QStringLiteral("网页已保存"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains(formMark));

    // A new blank page loads the file, so the title proves the saved file loads on its own, not
    // the page still shown.
    m_shell->Action("Ac_Blank")->trigger();
    TFrmWeb *fresh = m_shell->Main().ActivePage();
    QVERIFY(ShellFixture::LoadAndWait(fresh, QUrl::fromLocalFile(path).toString()));
    QCOMPARE(fresh->GetPageTitle(), QStringLiteral("Saved Page"));
}

void TestSaveCommands::saveAsOffersANameFromThePage_data()
{
    // A title is offered with its colon turned into an underscore, so Saved: Page becomes Saved_
    // Page.htm; without a title the name comes from the address path, report.html becoming
    // report.htm.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("offered");
    QTest::newRow("titled") << QByteArray("<title>Saved: Page</title>") << "Saved_ Page.htm";
    // Named as a person knows it, with one extension.
    QTest::newRow("untitled") << QByteArray("<p>no title</p>") << "report.htm";
}

void TestSaveCommands::saveAsOffersANameFromThePage()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, offered);
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/docs/report.html"), "text/html", page);
    QVERIFY(ShellFixture::LoadAndWait(m_shell->Main().ActivePage(),
                                      server.Url(QStringLiteral("/docs/report.html")).toString()));
    QString shown;
    QString folder;
    // The answer fills shown and folder from the file dialog it meets and closes it.
    ModalAnswers modals({TestSupport::NoteFileDialogStart(&shown, &folder)});
    m_shell->Action("Ac_SaveAs")->trigger();
    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QFileDialog")});
    QCOMPARE(shown, offered);
    // It starts in the download folder, not wherever the program was started.
    QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

void TestSaveCommands::savedPageFollowsTheUmask_data()
{
    // Each of the three forms runs under umask 022 and 0, six rows; the complete form, index 0,
    // writes the page, the stylesheet it links and the folder holding that copy.
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("saved"); // what the form writes
    QTest::addColumn<int>("mask");
    const QStringList complete{QStringLiteral("saved.htm"), QStringLiteral("saved_files/look.css"),
                               QStringLiteral("saved_files")};
    for (const int mask : {022, 0}) {
        QTest::addRow("complete, umask %03o", mask) << 0 << complete << mask;
        QTest::addRow("HTML only, umask %03o", mask)
            << 1 << QStringList{QStringLiteral("saved.htm")} << mask;
        QTest::addRow("web archive, umask %03o", mask)
            << 2 << QStringList{QStringLiteral("saved.mht")} << mask;
    }
}

void TestSaveCommands::savedPageFollowsTheUmask()
{
    QFETCH(int, form);
    QFETCH(QStringList, saved);
    QFETCH(int, mask);
    // The umask is process-wide and applies to every file created after it, so the scope guard
    // puts the old mask back even when a failed check returns early.
    const mode_t before = umask(mode_t(mask));
    const auto restore = qScopeGuard([before] { umask(before); });
    QTemporaryDir folder;
    // A linked stylesheet gives the complete form something to copy into saved_files.
    m_shell->WriteFile(QStringLiteral("look.css"), "p { color: green }");
    m_shell->LoadTitled(QStringLiteral("Saved Page"),
                        "<link rel=stylesheet href=look.css><p>kept words</p>");
    ModalAnswers modals({SaveAs(form, folder.filePath(QStringLiteral("saved")))});
    m_shell->Action("Ac_SaveAs")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->StatusBar()->PanelText(0), QStringLiteral("网页已保存"),
                              TestSupport::LoadTimeoutMs);
    for (const QString &name : std::as_const(saved)) {
        struct stat facts = {};
        QVERIFY2(stat(QFile::encodeName(folder.filePath(name)).constData(), &facts) == 0,
                 qPrintable(name));
        // Files are expected at 0666 and folders at 0777 less the mask: under 022 a file is 0644
        // and a folder 0755, under 0 they stay 0666 and 0777.
        const unsigned all = S_ISDIR(facts.st_mode) ? 0777 : 0666;
        // Named and in octal, as a person reads modes.
        QCOMPARE(name + QStringLiteral(" %1").arg(facts.st_mode & 0777, 0, 8),
                 name + QStringLiteral(" %1").arg(all & ~unsigned(mask), 0, 8));
    }
}

void TestSaveCommands::saveAsWhereNoFileCanBeIsReported()
{
    // A folder's rights do not stop the superuser, whom tests may run as: a plain file in place
    // of the folder stops everyone.
    QTemporaryFile notAFolder;
    QVERIFY(notAFolder.open());
    m_shell->LoadTitled(QStringLiteral("Locked Out"), "<p>kept words</p>");
    const QString path = notAFolder.fileName() + QStringLiteral("/saved.htm");
    ModalAnswers modals({SaveAs(1, path)});
    m_shell->Action("Ac_SaveAs")->trigger();

    QStringList reports;
    // The comma expression adds what TakeErrorReports hands back on each poll and ends the wait at
    // the first non-empty set; exactly one report naming the path is then expected, and no file
    // there.
    QTRY_VERIFY_WITH_TIMEOUT((reports += TestSupport::TakeErrorReports(), !reports.isEmpty()),
                             TestSupport::LoadTimeoutMs);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.constFirst().contains(path), qPrintable(reports.constFirst()));
    QVERIFY(!QFileInfo::exists(path));
}

void TestSaveCommands::sendPageAttachesAPrivateWebArchive()
{
    // xdg-email is replaced by a script that writes down its arguments, each ended by a NUL
    // since the body holds line ends.
    QTemporaryDir records;
    const QString record = records.filePath(QStringLiteral("arguments"));
    // The second argument holds a backslash and a zero, passed on as those two characters for the
    // recorder to write as the separator.
    const FakeProgram mailer(QStringLiteral("xdg-email"), FakeProgram::Recorder(record, "\\0"));
    QVERIFY(mailer.IsReady());

    m_shell->LoadTitled(QStringLiteral("Mail: me/you"), "<p>kept words</p>");
    m_shell->Action("Ac_SendPageEmail")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), TestSupport::LoadTimeoutMs);

    QFile arguments(record);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    // Splitting on NUL leaves an empty element after the final terminator; once it is taken off,
    // the four options with their values and the attached path remain.
    QList<QByteArray> given = arguments.readAll().split('\0');
    QCOMPARE(given.takeLast(), QByteArray()); // after the last NUL
    QCOMPARE(given.size(), 6);
    const QList<QByteArray> options{
        "--subject", QStringLiteral("亲爱的朋友，我给您发来这个网页，请看一看。").toUtf8(),
        "--body", QStringLiteral("您好，\n\n此致\n敬礼").toUtf8(), "--attach"};
    QCOMPARE(given.mid(0, 5), options);
    // The attachment is named from the title with the colon and slash turned into underscores:
    // Mail: me/you becomes Mail_ me_you.mht.
    const QFileInfo attached(QString::fromUtf8(given.at(5)));
    QVERIFY2(attached.isFile(), given.at(5).constData());
    QCOMPARE(attached.fileName(), QStringLiteral("Mail_ me_you.mht"));
    // The archive must not be written in the working folder, and its folder must give group and
    // others neither read nor search rights, so only the owner reaches it.
    QVERIFY(!attached.absoluteFilePath().startsWith(QDir::currentPath() + QLatin1Char('/')));
    QCOMPARE(QFileInfo(attached.absolutePath()).permissions()
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
    QFile archive(attached.absoluteFilePath());
    QVERIFY(archive.open(QIODevice::ReadOnly));
    QVERIFY(archive.readAll().contains("kept words"));
}

void TestSaveCommands::offlineRefusesTheNetworkUntilOnlineAgain()
{
    // ConnectedState is one shared instance; without this guard a failed check midway would leave
    // later tests starting offline.
    const auto restore = qScopeGuard([] { ConnectedState::Instance().SetOffline(false); });
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/served"), "text/html", "<title>Served</title>");
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Local"), "<p>kept words</p>");
    QAction *command = m_shell->Action("Ac_OffLine");

    // The source's English question, in the interface's Chinese.
    QCOMPARE(SwitchOffline(QMessageBox::Ok),
             QStringLiteral("您选择了脱机工作！脱机时，网页只能从本机打开，不会连接网络。"));
    QVERIFY(command->isChecked());
    QCOMPARE(m_shell->StatusBar()->PanelText(TOfflineCommands::IndicatorPanel),
             QStringLiteral("脱机"));
    // The page already shown stays.
    QCOMPARE(page->GetPageTitle(), QStringLiteral("Local"));
    // The result of this load is not checked, since offline it is expected not to reach the
    // server; the request list and title below are what count.
    ShellFixture::LoadAndWait(page, server.Url(QStringLiteral("/served")).toString());
    QCOMPARE(server.Requests(), QStringList());
    QVERIFY(page->GetPageTitle() != QLatin1String("Served"));
    // Local documents still open.
    QCOMPARE(
        m_shell->LoadTitled(QStringLiteral("Still Local"), "<p>kept words</p>")->GetPageTitle(),
        QStringLiteral("Still Local"));

    // The same command triggered again switches back and asks with a different message.
    QCOMPARE(SwitchOffline(QMessageBox::Ok),
             QStringLiteral("您选择了联机工作。网页将重新从网络打开。"));
    QVERIFY(!command->isChecked());
    QCOMPARE(m_shell->StatusBar()->PanelText(TOfflineCommands::IndicatorPanel), QString());
    // Online again, the same address reaches the server exactly once and its title shows.
    QVERIFY(ShellFixture::LoadAndWait(page, server.Url(QStringLiteral("/served")).toString()));
    QCOMPARE(server.Requests(), QStringList{QStringLiteral("/served")});
    QCOMPARE(page->GetPageTitle(), QStringLiteral("Served"));
}

void TestSaveCommands::offlinePageSaysWhyAndItsButtonGoesOnline()
{
    const auto restore = qScopeGuard([] { ConnectedState::Instance().SetOffline(false); });
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/served"), "text/html", "<title>Served</title>");
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Local"), "<p>kept words</p>");
    SwitchOffline(QMessageBox::Ok);
    QVERIFY(ConnectedState::Instance().IsOffline());

    // An address typed and entered, as a person does.
    const QString address = server.Url(QStringLiteral("/served")).toString();
    m_shell->TypeAddress(address);
    QTest::keyClick(m_shell->AddressBox(), Qt::Key_Return);
    // Offline, the page shows the program's own page with this title, while the address box keeps
    // what was typed and no request is made.
    QTRY_COMPARE_WITH_TIMEOUT(page->GetPageTitle(), QStringLiteral("脱机工作时无法打开此网页"),
                              TestSupport::LoadTimeoutMs);
    QTRY_COMPARE(m_shell->AddressBox()->CurrentAddress(), address);
    QCOMPARE(server.Requests(), QStringList());

    // A script's navigation is no click on the button: the program stays offline, and the
    // page that says so comes again.
    const QUrl shown = TPageEngineDoor::Browser(page)->page()->url();
    ShellFixture::RunScript(page, QStringLiteral("location.href = '%1'").arg(address));
    QTRY_VERIFY(TPageEngineDoor::Browser(page)->page()->url() != shown);

    // The page's button (shown again) goes online and opens what was asked for.
    QVariantList box;
    // The link's centre is read by script until two numbers come back, which happens once the
    // offline page shown again has its link laid out; they are used as the click point in the
    // page.
    QVERIFY(TestSupport::WaitUntil(
        [&] {
            box = ShellFixture::RunScript(
                      page,
                      QStringLiteral("(() => { const r = document.links[0]"
                                     ".getBoundingClientRect();"
                                     "return [r.x + r.width / 2, r.y + r.height / 2]; })()"))
                      .toList();
            return box.size() == 2;
        },
        TestSupport::LoadTimeoutMs));
    // Finding the link must not have gone online nor sent a request.
    QVERIFY(ConnectedState::Instance().IsOffline());
    QCOMPARE(server.Requests(), QStringList());

    // Clicked once: a clicked link takes the focus.
    QVERIFY(m_shell->ClickInPage(
        page, QPoint(box[0].toInt(), box[1].toInt()),
        QStringLiteral(
            "document.title == 'Served' || document.activeElement == document.links[0]")));
    // The click's whole effect is checked: the served title, the shared state, the action's mark,
    // the emptied indicator panel, and a single request.
    QTRY_COMPARE_WITH_TIMEOUT(page->GetPageTitle(), QStringLiteral("Served"),
                              TestSupport::LoadTimeoutMs);
    QVERIFY(!ConnectedState::Instance().IsOffline());
    QVERIFY(!m_shell->Action("Ac_OffLine")->isChecked());
    QCOMPARE(m_shell->StatusBar()->PanelText(TOfflineCommands::IndicatorPanel), QString());
    QCOMPARE(server.Requests(), QStringList{QStringLiteral("/served")});
}

void TestSaveCommands::cancelLeavesTheStateAndItsMark()
{
    const auto restore = qScopeGuard([] { ConnectedState::Instance().SetOffline(false); });
    m_shell->LoadTitled(QStringLiteral("Local"), "<p>kept words</p>");
    QCOMPARE(SwitchOffline(QMessageBox::Cancel),
             QStringLiteral("您选择了脱机工作！脱机时，网页只能从本机打开，不会连接网络。"));
    // The mark goes back to what holds: still online.
    QVERIFY(!m_shell->Action("Ac_OffLine")->isChecked());
    // Cancel leaves the shared state online and the indicator panel empty as well.
    QVERIFY(!ConnectedState::Instance().IsOffline());
    QCOMPARE(m_shell->StatusBar()->PanelText(TOfflineCommands::IndicatorPanel), QString());
}

void TestSaveCommands::withoutAPageNothingChanges()
{
    // The only page is closed and its QPointer waited on until null, so the commands below run
    // with no active page.
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    only->close();
    QTRY_VERIFY(only.isNull());
    // An empty answer list: any modal that opened would show up in Seen, which must stay empty.
    ModalAnswers modals({});
    QAction *command = m_shell->Action("Ac_OffLine");
    // Triggered twice so both ways of the toggle are tried; after each, the mark and the shared
    // state must still be online.
    for (int time = 0; time < 2; ++time) {
        command->trigger();
        QVERIFY(!command->isChecked());
        QVERIFY(!ConnectedState::Instance().IsOffline());
    }
    m_shell->Action("Ac_SaveAs")->trigger();
    m_shell->Action("Ac_SendPageEmail")->trigger();
    QCOMPARE(modals.Seen(), QStringList());
}

KORVANI_TEST_MAIN(TestSaveCommands)
#include "tst_savecommands.moc"
