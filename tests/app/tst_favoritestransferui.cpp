/*
 * Drives the favorites export and import through the favorites menu of the main window, and
 * answers each modal dialog in turn from a queue held by ModalAnswers. Choose finds a menu entry
 * by its text and triggers it. TypeFile answers the file dialog by filling in its name field and
 * accepting it. Each test first waits for the menu to exist and builds its files in a
 * QTemporaryDir. It then checks the number or kinds of modals seen, the text of the messages, and
 * the files that are left behind.
 */
#include "platform/favorites/TFavoritesMenu.h"
#include "platform/favorites/TFavoritesTransfer.h"
#include "support/FileTree.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>

// Import and export from the favorites menu of the real main window: the question before an
// export replaces a file, and the progress dialog whose Cancel stops an import.
class TestFavoritesTransferUi : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void exportAsksOnceBeforeReplacing_data();
    void exportAsksOnceBeforeReplacing();
    void importNamesWhatItLeftOut();
    void importStartsInAFolderWithoutANameThatIsNotThere();
    void cancelledImportChangesNothing();

private:
    void Choose(const QString &entry);
};

namespace {

using TestSupport::AnswerMessage;
using TestSupport::ClickButton;
using TestSupport::Dismiss;
using TestSupport::ModalAnswers;

// Types Path into the file dialog and takes it.
TestSupport::ModalAnswer TypeFile(const QString &path)
{
    // The answer closes the modal with Dismiss when it is not a QFileDialog or has no line edit
    // named fileNameEdit, so an unexpected dialog does not sit waiting. Otherwise it accepts by
    // invoking the dialog's accept slot by name.
    return [path](QWidget *Modal) {
        auto *dialog = qobject_cast<QFileDialog *>(Modal);
        auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!dialog || !name) {
            Dismiss(Modal);
            return;
        }
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

} // namespace

// Only an exact text match counts, and the first matching action is triggered. When no entry
// matches, the test fails with the entry's text as its message.
void TestFavoritesTransferUi::Choose(const QString &entry)
{
    QMenu *menu = m_shell->Main().FavoritesMenu()->Menu();
    QVERIFY(menu);
    for (QAction *action : menu->actions()) {
        if (action->text() == entry) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(entry));
}

// Only saved.htm ever exists. The first two rows type saved.html and still expect a question
// naming saved.htm, while the third types the existing name itself. The answer to the question
// decides whether the old file is kept (No) or replaced (Yes).
void TestFavoritesTransferUi::exportAsksOnceBeforeReplacing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    QTest::newRow("name rewritten to a file there, kept")
        << QStringLiteral("saved.html") << QMessageBox::No;
    QTest::newRow("name rewritten to a file there, replaced")
        << QStringLiteral("saved.html") << QMessageBox::Yes;
    QTest::newRow("typed name there, kept") << QStringLiteral("saved.htm") << QMessageBox::No;
}

void TestFavoritesTransferUi::exportAsksOnceBeforeReplacing()
{
    QFETCH(QString, typed);
    QFETCH(QMessageBox::StandardButton, answer);
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());
    QTemporaryDir files;
    const QString existing = files.filePath(QStringLiteral("saved.htm"));
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    QString question;
    QString success;
    {
        // Answers are taken in order: the file dialog, then the replace question (its text kept in
        // question), then the success message (kept in success). With No the export ends at the
        // question, so two modals are seen; with Yes the success message makes three.
        ModalAnswers modals({TypeFile(files.filePath(typed)), AnswerMessage(answer, &question),
                             AnswerMessage(QMessageBox::Ok, &success)});
        Choose(QStringLiteral("导出收藏夹"));
        const bool replace = answer == QMessageBox::Yes;
        QCOMPARE(modals.Seen().size(), replace ? 3 : 2);
    }
    // The expected question names the existing file with the platform's native separators, so on
    // Windows the path is shown with backslashes.
    QCOMPARE(question,
             QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(existing)));
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray content = old.readAll();
    // A replaced file must now start with the Netscape bookmark doctype, and a kept one must still
    // hold exactly the three bytes "old".
    if (answer == QMessageBox::Yes) {
        QCOMPARE(success, QStringLiteral("导出收藏夹成功！"));
        QVERIFY(content.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    } else {
        QCOMPARE(content, QByteArray("old"));
    }
    // In every row, typing saved.html leaves no file of that name behind.
    QVERIFY(!QFileInfo::exists(files.filePath(QStringLiteral("saved.html"))));
}

void TestFavoritesTransferUi::importNamesWhatItLeftOut()
{
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());
    QTemporaryDir files;
    const QString book = files.filePath(QStringLiteral("book.htm"));
    QFile file(book);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Of the three entries, only the http link can be opened. The place: URL and the anchor
    // without HREF are the two skipped items that both messages count.
    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
               "<DT><A HREF=\"http://127.0.0.1:9/\">Local</A>\n"
               "<DT><A HREF=\"place:sort=8\">Most Visited</A>\n<DT><A>Nowhere</A>\n</DL><p>\n");
    file.close();

    // The same file is imported twice, each time with its own queue of answers. The second message
    // adds that 1 favorite was already present, which is the link taken in by the first run.
    QStringList messages(2);
    for (QString &message : messages) {
        ModalAnswers modals({TypeFile(book), AnswerMessage(QMessageBox::Ok, &message)});
        Choose(QStringLiteral("导入收藏夹"));
        QCOMPARE(modals.Seen().size(), 2);
    }
    QCOMPARE(messages.at(0), QStringLiteral("导入收藏夹成功！已跳过 2 个无法打开的项目。"));
    QCOMPARE(messages.at(1),
             QStringLiteral("导入收藏夹成功！已跳过 2 个无法打开的项目。"
                            "1 个收藏已在收藏夹中，没有重复导入。"));
}

void TestFavoritesTransferUi::importStartsInAFolderWithoutANameThatIsNotThere()
{
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());
    QString typed;
    QString folder;
    // Only the file dialog is answered, and the answer just notes the name and folder the dialog
    // starts with. The expected result is an empty name and the home folder.
    ModalAnswers modals({TestSupport::NoteFileDialogStart(&typed, &folder)});
    Choose(QStringLiteral("导入收藏夹"));
    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QFileDialog")});
    QCOMPARE(typed, QString());
    QCOMPARE(folder, QDir::homePath());
}

// The import runs on a thread of its own: the window's events go on (the answers below come
// from its event loop), the dialog's Cancel stops it, and nothing of it stays behind.
void TestFavoritesTransferUi::cancelledImportChangesNothing()
{
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());
    // The importer is looked up by its object name, and its ProgressDelay is set to zero before
    // the import starts. The answers below expect the progress dialog to be the second modal.
    auto *import = m_shell->Main().findChild<TImportFavorite *>(QStringLiteral("ImportFavorite"));
    QVERIFY(import);
    import->ProgressDelay = 0;
    QTemporaryDir files;
    const QString book = files.filePath(QStringLiteral("big.htm"));
    QFile file(book);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Twenty thousand links in one folder make the import long enough that it is still running
    // when Cancel is clicked on the progress dialog.
    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>All</H3>\n<DL><p>\n");
    for (int i = 0; i < 20000; ++i)
        file.write(QByteArray("<DT><A HREF=\"http://127.0.0.1/") + QByteArray::number(i)
                   + "\">Link " + QByteArray::number(i) + "</A>\n");
    file.write("</DL><p>\n</DL><p>\n");
    file.close();
    // The favorites tree is recorded before the import so the cancelled run can be compared
    // against it.
    const QStringList before = TestSupport::FileTree(m_shell->FavoritesPath());

    QString message;
    {
        // Order of answers: type the file, click the cancel button on the progress dialog, then
        // confirm the closing message.
        ModalAnswers modals({TypeFile(book),
                             [](QWidget *Modal) { ClickButton(Modal, QStringLiteral("取消")); },
                             AnswerMessage(QMessageBox::Ok, &message)});
        Choose(QStringLiteral("导入收藏夹"));
        QCOMPARE(modals.Seen(),
                 (QStringList{QStringLiteral("QFileDialog"), QStringLiteral("QProgressDialog"),
                              QStringLiteral("QMessageBox")}));
    }
    QCOMPARE(message, QStringLiteral("导入已取消，收藏夹没有改变。"));
    // After the cancel, the favorites tree must match the one recorded before the import.
    QCOMPARE(TestSupport::FileTree(m_shell->FavoritesPath()), before);
}

KORVANI_TEST_MAIN(TestFavoritesTransferUi)
#include "tst_favoritestransferui.moc"
