/*
 * Exercises the commands that act on the page in front: copy and select-all across the address box
 * and the page, view source, opening page files and Internet shortcuts, the exported-favorites
 * command, desktop shortcuts with their names and replacement, mail through xdg-email, and the
 * properties and Internet options dialogs. Modal dialogs are answered by ModalAnswers callbacks
 * set up before the command runs. Each callback inspects its dialog, records what it saw into the
 * test's locals and then dismisses, accepts or clicks a button. FakeProgram scripts take the place
 * of xdg-email, and results are read back from files, the clipboard, settings and page titles.
 */
#include "platform/controls/TIEAddress.h"
#include "platform/favorites/InternetShortcut.h"
#include "support/FakeProgram.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrlQuery>

using TestSupport::Dismiss;
using TestSupport::ModalAnswers;

namespace {

// Answers a file dialog with Path typed into its name field, as a person does.
TestSupport::ModalAnswer ChooseFile(const QString &Path, bool *answered)
{
    // Any modal that is not a QFileDialog with a fileNameEdit field is dismissed and leaves
    // answered false. Otherwise answered records whether the title and name filter were the
    // expected ones, and the path is accepted either way, so the caller checks answered
    // separately.
    return [Path, answered](QWidget *Modal) {
        auto *dialog = qobject_cast<QFileDialog *>(Modal);
        auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!dialog || !name) {
            Dismiss(Modal);
            return;
        }
        *answered = dialog->windowTitle() == QStringLiteral("打开 - 网页文件和网址快捷方式")
            && dialog->selectedNameFilter().startsWith(QStringLiteral("网页文件和网址快捷方式 ("));
        name->setText(Path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file fails the
// comparison instead of stopping the test.
QByteArray ReadFile(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The commands on the page in front: editing, its source, opening files in it, sending it on.
class TestPageCommands : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void copyTakesTheAddressBoxWhileItHasTheFocus();
    void selectAllSelectsThePageEvenFromTheBox();
    void viewSourceOpensTheSourceInFront();
    void openNavigatesThePageInFront_data();
    void openNavigatesThePageInFront();
    void openingABookmarkletShortcutRunsItInThePageInFront();
    void currentPageOpensTheExportedFavorites();
    void desktopShortcutHasASafeName_data();
    void desktopShortcutHasASafeName();
    void existingFileIsReplacedOnlyWhenAgreed_data();
    void existingFileIsReplacedOnlyWhenAgreed();
    void sendLinkHandsAnEncodedMailLinkOver();
    void mailProgramRefusalIsReported_data();
    void mailProgramRefusalIsReported();
    void propertiesShowTheDocumentsFacts();
    void internetOptionsKeepWhatIsConfirmed_data();
    void internetOptionsKeepWhatIsConfirmed();
    void withoutAPageNothingHappens();
};

void TestPageCommands::copyTakesTheAddressBoxWhileItHasTheFocus()
{
    m_shell->LoadTitled(QStringLiteral("Words"));
    QLineEdit *box = m_shell->AddressBox()->lineEdit();
    QGuiApplication::clipboard()->clear();
    // Alt+D puts the focus in the address box with its text selected, so the menu's copy must take
    // the box's text, not the page's.
    QTest::keyClick(&m_shell->Main(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(box->hasSelectedText());
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("编辑(&E)"), QStringLiteral("复制")));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), box->text());
}

void TestPageCommands::selectAllSelectsThePageEvenFromTheBox()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Words"), "<p>all of these words</p>");
    QTest::keyClick(&m_shell->Main(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(m_shell->AddressBox()->lineEdit()->hasFocus());
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("编辑(&E)"), QStringLiteral("全选")));
    // Select-all from the menu acts on the page even while the box has the focus; the page's own
    // selection is read back to check.
    QTRY_COMPARE(ShellFixture::RunScript(page, QStringLiteral("window.getSelection().toString()"))
                     .toString()
                     .trimmed(),
                 QStringLiteral("all of these words"));
}

void TestPageCommands::viewSourceOpensTheSourceInFront()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Source"));
    const int tabs = m_shell->Main().PageTabCount();
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("编辑(&E)"), QStringLiteral("查看源文件")));
    QTRY_COMPARE(m_shell->Main().PageTabCount(), tabs + 1);
    TFrmWeb *source = m_shell->Main().ActivePage();
    QVERIFY(source != page);
    // The new page's document is the view-source: form of the original page's URL.
    QTRY_COMPARE(source->DocumentUrl(), QStringLiteral("view-source:") + page->GetPageUrl());
}

void TestPageCommands::openNavigatesThePageInFront_data()
{
    QTest::addColumn<bool>("throughAShortcut");
    QTest::newRow("a page file") << false;
    QTest::newRow("an Internet shortcut") << true;
}

void TestPageCommands::openNavigatesThePageInFront()
{
    QFETCH(bool, throughAShortcut);
    TFrmWeb *page = m_shell->Main().ActivePage();
    const QUrl target = m_shell->WriteFile(QStringLiteral("opened.html"), "<title>Opened</title>");
    QString chosen = target.toLocalFile();
    if (throughAShortcut) {
        // The shortcut holds CRLF lines with the target's encoded URL.
        chosen = m_shell
                     ->WriteFile(QStringLiteral("opened.url"),
                                 "[InternetShortcut]\r\nURL=" + target.toEncoded() + "\r\n")
                     .toLocalFile();
    }
    const int tabs = m_shell->Main().PageTabCount();
    bool answered = false;
    // Both the answer and the spy are in place before the command, so a DocumentComplete emitted
    // while the dialog is being answered is still caught.
    ModalAnswers modals({ChooseFile(chosen, &answered)});
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打开")));
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QVERIFY(answered);
    QCOMPARE(page->GetPageTitle(), QStringLiteral("Opened"));
    // The page in front navigates; no tab is added.
    QCOMPARE(m_shell->Main().PageTabCount(), tabs);
}

void TestPageCommands::openingABookmarkletShortcutRunsItInThePageInFront()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Before"));
    const QString chosen =
        m_shell
            ->WriteFile(QStringLiteral("bookmarklet.url"),
                        "[InternetShortcut]\r\nURL=javascript:document.title='ran%20here'\r\n")
            .toLocalFile();
    const int tabs = m_shell->Main().PageTabCount();
    bool answered = false;
    ModalAnswers modals({ChooseFile(chosen, &answered)});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打开")));
    QVERIFY(answered);
    QTRY_COMPARE_WITH_TIMEOUT(page->GetPageTitle(), QStringLiteral("ran here"),
                              TestSupport::LoadTimeoutMs);
    QCOMPARE(m_shell->Main().PageTabCount(), tabs);
}

void TestPageCommands::currentPageOpensTheExportedFavorites()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Before"));
    QString told;
    // On the first trigger no newbook.htm exists in the home folder, so a message box appears; its
    // title and text are joined with | to check both in one comparison.
    ModalAnswers missing({[&told](QWidget *Modal) {
        if (auto *box = qobject_cast<QMessageBox *>(Modal))
            told = box->windowTitle() + QLatin1Char('|') + box->text();
        Dismiss(Modal);
    }});
    m_shell->Action("Ac_CurPage")->trigger();
    // It points to the command that does open a file.
    QCOMPARE(told,
             QStringLiteral("Korvani2006|对不起，找不到这个文件。\n"
                            "请用“文件”菜单中的“打开”找到它。"));
    // A missing file leaves the page where it was.
    QCOMPARE(page->GetPageTitle(), QStringLiteral("Before"));

    QFile exported(QDir::homePath() + QStringLiteral("/newbook.htm"));
    QVERIFY(exported.open(QIODevice::WriteOnly));
    exported.write("<title>Exported favorites</title>");
    exported.close();
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    m_shell->Action("Ac_CurPage")->trigger();
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageTitle(), QStringLiteral("Exported favorites"));
    // Removing the file restores the missing-file state that the first half of this test relies
    // on.
    exported.remove();
}

void TestPageCommands::desktopShortcutHasASafeName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    // Each row pairs a title with the one file name expected on the desktop; for instance, the
    // 300-character title is cut so that 251 characters plus .url make a 255-character name.
    QTest::newRow("forbidden characters") << QStringLiteral("a:b?c") << QStringLiteral("a_b_c.url");
    QTest::newRow("parent folders") << QStringLiteral("../../x") << QStringLiteral("_._.._x.url");
    QTest::newRow("an absolute path") << QStringLiteral("/tmp/x") << QStringLiteral("_tmp_x.url");
    QTest::newRow("only dots") << QStringLiteral("...") << QStringLiteral("__.url");
    QTest::newRow("a device name") << QStringLiteral("NUL") << QStringLiteral("_NUL.url");
    QTest::newRow("longer than a name may be")
        << QString(300, u'w') << QString(251, u'w') + QStringLiteral(".url");
}

void TestPageCommands::desktopShortcutHasASafeName()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    TFrmWeb *page = m_shell->LoadTitled(title);
    QCOMPARE(page->GetPageTitle(), title);
    m_shell->Action("Ac_SendShotCut")->trigger();
    // That one file on the desktop and nowhere else, nothing left half done beside it.
    QCOMPARE(QDir(m_shell->DesktopPath())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{name});
    const QByteArray content = ReadFile(QDir(m_shell->DesktopPath()).filePath(name));
    // The file starts with these four CRLF lines; InternetShortcut::Read then gives back the title
    // unchanged, even where the file name had to be altered.
    const QByteArray fourLines = "[InternetShortcut]\r\nURL=" + page->GetPageUrl().toUtf8()
        + "\r\nIconIndex=0\r\nShowCommand=7\r\n";
    QVERIFY2(content.startsWith(fourLines), content.constData());
    QCOMPARE(InternetShortcut::Read(content).title, title);
}

void TestPageCommands::existingFileIsReplacedOnlyWhenAgreed_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("throughALink"); // the file on the desktop links to one elsewhere
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("written"); // where the new shortcut is, if anywhere
    const QString same = QStringLiteral("Same.url");
    // Replacing keeps one Same.url holding the new URL; keeping both adds Same (2).url for the new
    // shortcut; cancelling leaves only the old file; the last row replaces a symbolic link.
    QTest::newRow("替换") << QStringLiteral("替换") << false << QStringList{same} << same;
    QTest::newRow("保留两者") << QStringLiteral("保留两者") << false
                              << QStringList{QStringLiteral("Same (2).url"), same}
                              << QStringLiteral("Same (2).url");
    QTest::newRow("取消") << QStringLiteral("取消") << false << QStringList{same} << QString();
    QTest::newRow("替换 a link: the link goes, its target stays")
        << QStringLiteral("替换") << true << QStringList{same} << same;
}

void TestPageCommands::existingFileIsReplacedOnlyWhenAgreed()
{
    QFETCH(QString, answer);
    QFETCH(bool, throughALink);
    QFETCH(QStringList, files);
    QFETCH(QString, written);
    const QDir desktop(m_shell->DesktopPath());
    const QString existing = desktop.filePath(QStringLiteral("Same.url"));
    const QString oldAddress = QStringLiteral("http://127.0.0.1/old");
    const QByteArray old = "[InternetShortcut]\r\nURL=" + oldAddress.toUtf8() + "\r\n";
    const QString elsewhere =
        m_shell->WriteFile(QStringLiteral("elsewhere.url"), old).toLocalFile();
    QVERIFY(desktop.mkpath(QStringLiteral(".")));
    // Same.url is either a symbolic link to elsewhere.url or a copy of it.
    QVERIFY(throughALink ? QFile::link(elsewhere, existing) : QFile::copy(elsewhere, existing));
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Same"));

    QString asked;
    QString byDefault;
    ModalAnswers modals({[&](QWidget *Modal) {
        if (auto *box = qobject_cast<QMessageBox *>(Modal)) {
            asked = box->text();
            byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        }
        TestSupport::ClickButton(Modal, answer);
    }});
    m_shell->Action("Ac_SendShotCut")->trigger();
    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QMessageBox")});
    QCOMPARE(asked, QStringLiteral("桌面上已有名为“Same.url”的文件。\n要替换它吗？"));
    // The default button is the one that keeps both files.
    QCOMPARE(byDefault, QStringLiteral("保留两者"));
    // entryList sorts by name, so Same (2).url comes before Same.url: a space sorts below a dot.
    QCOMPARE(
        desktop.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        files);
    for (const QString &name : std::as_const(files)) {
        // The written file holds the page's URL and every other one the old address; when
        // cancelling, written is empty, so all files keep the old address.
        QCOMPARE(InternetShortcut::ReadUrl(ReadFile(desktop.filePath(name))),
                 name == written ? page->GetPageUrl() : oldAddress);
    }
    // elsewhere.url is unchanged in every row; in the link row, the link itself is replaced rather
    // than written through.
    QCOMPARE(ReadFile(elsewhere), old);
}

void TestPageCommands::sendLinkHandsAnEncodedMailLinkOver()
{
    // xdg-email is replaced by a script that writes down its arguments, one per line.
    QTemporaryDir records;
    const QString record = records.filePath(QStringLiteral("arguments"));
    // The recorder writes each argument on its own line into record.
    const FakeProgram mailer(QStringLiteral("xdg-email"), FakeProgram::Recorder(record, "\\n"));
    QVERIFY(mailer.IsReady());

    // The title decodes to "Tom & Jerry? #1", whose &, ? and # must be encoded inside a mailto
    // body.
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Tom &amp; Jerry? #1"));
    m_shell->Action("Ac_SendUrlEmail")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), TestSupport::LoadTimeoutMs);
    QFile arguments(record);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = arguments.readAll().split('\n');
    QCOMPARE(lines.size(), 2); // one argument, then the final line end
    // StrictMode refuses wrongly encoded input, which would then fail the scheme check.
    const QUrl link = QUrl::fromEncoded(lines.constFirst(), QUrl::StrictMode);
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    // The body decodes back to the sentence with the raw title and the page's URL.
    QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("我发现了“Tom & Jerry? #1”，网址：") + page->GetPageUrl()
                 + QStringLiteral("，请看一看。"));
}

void TestPageCommands::mailProgramRefusalIsReported_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("advised");
    // As on a desktop without a mail program: xdg-email finds no method, or tries every browser
    // it knows and says so line after line.
    QTest::newRow("no mail program")
        << QByteArray("echo 'xdg-email: no method available for opening mailto' >&2\nexit 3\n")
        << true;
    QTest::newRow("nothing took it")
        << QByteArray("for b in firefox chromium konqueror; do echo \"xdg-open: $b: not found\" "
                      ">&2; done\nexit 4\n")
        << true;
    QTest::newRow("another failure")
        << QByteArray("echo 'xdg-email: syntax' >&2\nexit 1\n") << false;
}

void TestPageCommands::mailProgramRefusalIsReported()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, advised);
    const FakeProgram mailer(QStringLiteral("xdg-email"), script);
    QVERIFY(mailer.IsReady());
    m_shell->LoadTitled(QStringLiteral("Unsent"));
    m_shell->Action("Ac_SendUrlEmail")->trigger();
    QStringList reports;
    // TakeErrorReports empties the queue, so reports are collected until at least one has come.
    QTRY_VERIFY_WITH_TIMEOUT(!(reports += TestSupport::TakeErrorReports()).isEmpty(),
                             TestSupport::LoadTimeoutMs);
    QCOMPARE(reports.size(), 1);
    const QString &report = reports.constFirst();
    QVERIFY2(report.startsWith(QStringLiteral("邮件程序没有打开这封邮件。")), qPrintable(report));
    QCOMPARE(report.contains(QStringLiteral("默认的邮件程序")), advised);
    // The programs' own lines go to the log, not to the person.
    QVERIFY2(!report.contains(QStringLiteral("xdg-")), qPrintable(report));
}

void TestPageCommands::propertiesShowTheDocumentsFacts()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Facts"));
    QStringList shown;
    ModalAnswers modals({[&shown](QWidget *Modal) {
        // Fields are found by object name; a missing one is recorded as (none), so the comparison
        // shows which field is absent.
        for (const char *field : {"title", "address", "protocol", "type"}) {
            auto *edit = Modal->findChild<QLineEdit *>(QString::fromLatin1(field));
            shown << (edit ? edit->text() : QStringLiteral("(none)"));
        }
        Dismiss(Modal);
    }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("属性")));
    // Seen lists the class name of every modal that appeared.
    QTRY_COMPARE(modals.Seen(), QStringList{QStringLiteral("TPropertiesDialog")});
    QCOMPARE(shown,
             (QStringList{QStringLiteral("Facts"), page->GetPageUrl(), QStringLiteral("本机文件"),
                          QStringLiteral("text/html")}));
}

void TestPageCommands::internetOptionsKeepWhatIsConfirmed_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("确定") << true;
    QTest::newRow("取消") << false;
}

void TestPageCommands::internetOptionsKeepWhatIsConfirmed()
{
    QFETCH(bool, confirmed);
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Home to be"));
    bool answered = false;
    ModalAnswers modals({[&answered, confirmed](QWidget *Modal) {
        // The dialog is answered only when every expected control is present and the first check
        // box is the images option; otherwise it is dismissed and answered stays false.
        auto *current = Modal->findChild<QPushButton *>(QStringLiteral("useCurrent"));
        auto *days = Modal->findChild<QSpinBox *>(QStringLiteral("historyDays"));
        const QList<QCheckBox *> options = Modal->findChildren<QCheckBox *>();
        auto *buttons = Modal->findChild<QDialogButtonBox *>();
        answered = current && days && buttons && !options.isEmpty()
            && options.constFirst()->text() == QStringLiteral("允许下载图片");
        if (!answered) {
            Dismiss(Modal);
            return;
        }
        QTest::mouseClick(current, Qt::LeftButton);
        days->setValue(7);
        // On its mark: a check box takes only clicks on its mark and its text.
        QCheckBox *images = options.constFirst();
        // x = 8 at half the box's height is on the mark, where the click toggles the box.
        QTest::mouseClick(images, Qt::LeftButton, {}, QPoint(8, images->height() / 2));
        QTest::mouseClick(
            buttons->button(confirmed ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
    }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("工具(&O)"), QStringLiteral("Internet选项")));
    QTRY_COMPARE(modals.Seen(), QStringList{QStringLiteral("TInternetOptionsDialog")});
    QVERIFY(answered);
    // Confirmed: home becomes the page, history 7 days, images turned off; cancelled: about:blank,
    // 20 days and images still allowed.
    QCOMPARE(m_shell->Settings().HomePage(),
             confirmed ? page->GetPageUrl() : QStringLiteral("about:blank"));
    QCOMPARE(m_shell->Settings().HistoryDays(), confirmed ? 7 : 20);
    QCOMPARE(m_shell->Action("Ac_AllowImage")->isChecked(), !confirmed);
    QCOMPARE(m_shell->Config().AllowImage, !confirmed);
}

void TestPageCommands::withoutAPageNothingHappens()
{
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    // The only page is closed; the QPointer turns null once it is deleted.
    only->close();
    QTRY_VERIFY(only.isNull());
    // With no answers given, any modal that appears would still show up in Seen.
    ModalAnswers modals({});
    for (const char *command :
         {"Ac_ViewSource", "Ac_Open", "Ac_CurPage", "Ac_SendShotCut", "Ac_SendUrlEmail",
          "Ac_SelectAll", "Ac_Cut", "Ac_Property", "Ac_IeOption"})
        m_shell->Action(command)->trigger();
    // No command opened a page, showed a modal or wrote to the desktop.
    QCOMPARE(m_shell->Main().PageTabCount(), 0);
    QCOMPARE(modals.Seen(), QStringList());
    QVERIFY(QDir(m_shell->DesktopPath()).isEmpty());
}

KORVANI_TEST_MAIN(TestPageCommands)
#include "tst_pagecommands.moc"
