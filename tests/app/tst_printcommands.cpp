/*
 * Prints pages through the program's File menu and checks the PDF that comes out, both as text and
 * as a rendered image. Each test loads a page, takes a path from PrintedPath that does not exist
 * yet, and registers ModalAnswers that fill in the dialogs. It then chooses the menu entry and
 * waits for the file to appear. PrintToFile answers the print dialog, PageLines and PdfInfo read
 * the result back through the external pdftotext and pdfinfo tools, and HasInk looks at rows of a
 * rendered sheet. The page-setup test shows the default header "&w&b页码，&p/&P" becoming "title
 * 页码，n/N" on paper.
 */
#include "page/PageOutput.h"
#include "platform/printing/TPrintPreview.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolBar>

using TestSupport::Dismiss;
using TestSupport::ModalAnswers;

namespace {

// Three printed sheets, each paragraph on a sheet of its own, in Latin, digits and Chinese.
const QByteArray ThreeSheets = "<style>p{break-before:page}</style>"
                               "<p>Whetting your appetite, chapter 1.</p>"
                               "<p>第二页：Python 3.11.2 文档</p>"
                               "<p>The third sheet, 2026-12-14.</p>";

// Answers the print dialog as a person printing to a PDF file does: "打印到文件(PDF)" chosen, the
// file's name typed into its field, the pages From to To chosen when given, then "打印".
TestSupport::ModalAnswer PrintToFile(const QString &Path, bool *answered, int From = 0, int To = 0)
{
    // The lambda captures Path, From, To and the pointer by value, so it outlives this call, but
    // the caller's bool behind answered must still exist when the dialog shows.
    return [=](QWidget *Modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(Modal);
        auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *range = Modal->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = Modal->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = Modal->findChild<QSpinBox *>(QStringLiteral("to"));
        auto *printers = Modal->findChild<QComboBox *>(QStringLiteral("printers"));
        // The file is the last choice, after the machine's printers.
        const int toFile = printers ? printers->count() - 1 : -1;
        *answered = dialog && name && range && from && to && toFile >= 0
            && printers->itemText(toFile) == QStringLiteral("打印到文件(PDF)");
        // If a widget is missing, or the last printer entry is not the PDF choice, the dialog is
        // dismissed and answered stays false. The caller's check then fails instead of printing to
        // a real printer.
        if (!*answered) {
            Dismiss(Modal);
            return;
        }
        printers->setCurrentIndex(toFile);
        name->setText(Path);
        if (From > 0) {
            // Clicking the range button switches the dialog to a page range before the two spin
            // boxes are filled. With From 0 the dialog's own range, all pages, is left as it is.
            QTest::mouseClick(range, Qt::LeftButton);
            to->setValue(To);
            from->setValue(From);
        }
        // Accepting the dialog is what starts the print; the file appears only some time after
        // this returns.
        dialog->accept();
    };
}

// The text of one page of a PDF as pdftotext reads it, in the order it was drawn: the header
// and the footer first, then the page's own text, each part of a line apart by a space.
QStringList PageLines(const QString &Path, int Page)
{
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(Page),
                   QStringLiteral("-l"), QString::number(Page), Path, QStringLiteral("-")});
    // A run that takes longer than 10 s or exits non-zero returns this one-line list, so any
    // QCOMPARE against expected lines fails and prints it.
    if (!extract.waitForFinished(10000) || extract.exitCode() != 0)
        return {QStringLiteral("(pdftotext failed)")};
    QStringList lines;
    // Each line is trimmed and blank ones are dropped, so the form feed pdftotext writes at a
    // page's end and any empty lines never reach the comparison.
    for (const QString &line : QString::fromUtf8(extract.readAllStandardOutput()).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

// What pdfinfo says of a PDF under this name ("Pages", "Page size").
QString PdfInfo(const QString &Path, const QString &Name)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {Path});
    // The outcome is not checked. If pdfinfo fails, the output is empty, the match fails and
    // captured(1) is an empty string.
    info.waitForFinished(10000);
    // Name is matched at the start of a line in the multiline output, so "Pages:          3"
    // yields "3" and "Page size" yields the rest of its line.
    const QRegularExpression line(QStringLiteral("^%1:\\s+(.+)$").arg(Name),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1);
}

int PdfPages(const QString &Path)
{
    // An empty answer turns into 0, so a missing or unreadable PDF compares unequal to any real
    // page count.
    return PdfInfo(Path, QStringLiteral("Pages")).toInt();
}

// Whether anything dark is drawn in these rows of the sheet.
bool HasInk(const QImage &Sheet, int FromRow, int ToRow)
{
    // Rows run from FromRow up to but not including ToRow, so 0 to 54 covers exactly the 54 rows
    // of the top margin.
    for (int y = FromRow; y < ToRow; ++y) {
        for (int x = 0; x < Sheet.width(); ++x) {
            // A pixel whose gray level is below 128 of 255 counts as ink. The scan stops at the
            // first such pixel.
            if (qGray(Sheet.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

QString Today()
{
    // This uses the default locale's short date, the form the footer is expected to carry after
    // the page's address.
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace

// Printing with the page's header and footer, page setup and print preview.
class TestPrintCommands : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void textReadsBackAsPrinted();
    void pageRangeKeepsItsPageNumbers();
    void unwritableFileSaysWhyAndLeavesNothing_data();
    void unwritableFileSaysWhyAndLeavesNothing();
    void pageClosedWhileLaidOutStillPrints();
    void pageSetupChangesThatPageOnly();
    void previewShowsTheSheetsAndPrintsThem();

private:
    QString PrintedPath() const;
    bool PrintThroughMenu(const QString &Path, int From = 0, int To = 0);
};

// WriteFile creates an empty file of this name in the fixture's folder, which gives its local
// path. The file is removed again, so that its existing later can only mean the print wrote it.
QString TestPrintCommands::PrintedPath() const
{
    const QString path =
        m_shell->WriteFile(QStringLiteral("printed.pdf"), QByteArray()).toLocalFile();
    QFile::remove(path);
    return path;
}

// Answers are set up only for the length of this call. It returns true only if the menu entry was
// found, the file appeared within LoadTimeoutMs, and the dialog was the expected one; answered is
// read last, once the dialog has surely run.
bool TestPrintCommands::PrintThroughMenu(const QString &Path, int From, int To)
{
    bool answered = false;
    ModalAnswers modals({PrintToFile(Path, &answered, From, To)});
    return m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打印"))
        && TestSupport::WaitUntil([&] { return QFileInfo::exists(Path); },
                                  TestSupport::LoadTimeoutMs)
        && answered;
}

// The title is given with escaped entities and must come back decoded. Each of the three sheets
// should read header, footer, then body: for sheet 2 that is the title plus " 页码，2/3", then the
// page address, a space and today's date, then the Chinese paragraph.
void TestPrintCommands::textReadsBackAsPrinted()
{
    // Markup in a title is text to print, not markup to follow.
    TFrmWeb *page =
        m_shell->LoadTitled(QStringLiteral("Python 3.11.2 文档 &lt;b&gt;&amp;"), ThreeSheets);
    const QString title = QStringLiteral("Python 3.11.2 文档 <b>&");
    QCOMPARE(page->GetPageTitle(), title);
    const QString path = PrintedPath();
    QVERIFY(PrintThroughMenu(path));

    QCOMPARE(PdfPages(path), 3);
    const QStringList bodies{QStringLiteral("Whetting your appetite, chapter 1."),
                             QStringLiteral("第二页：Python 3.11.2 文档"),
                             QStringLiteral("The third sheet, 2026-12-14.")};
    for (int number = 1; number <= 3; ++number) {
        QCOMPARE(PageLines(path, number),
                 (QStringList{title + QStringLiteral(" 页码，%1/3").arg(number),
                              page->GetPageUrl() + u' ' + Today(), bodies.at(number - 1)}));
    }
    // Seen as well as read: the header, the page's own text and the footer each show, none
    // painted over by another. A pixel a point; the margins are 54 points.
    QPdfDocument document;
    QCOMPARE(document.load(path), QPdfDocument::Error::None);
    // A4 is 595 by 842 points, so this size renders one pixel per point. 788 is 842 minus the
    // 54-point bottom margin.
    const QImage sheet = document.render(0, QSize(595, 842));
    QVERIFY(HasInk(sheet, 0, 54));
    QVERIFY(HasInk(sheet, 54, 120));
    // Only the first sheet's single paragraph sits just under the header, so the rest of the body
    // area down to the bottom margin must stay blank.
    QVERIFY(!HasInk(sheet, 120, 788));
    QVERIFY(HasInk(sheet, 788, 842));
}

void TestPrintCommands::pageRangeKeepsItsPageNumbers()
{
    m_shell->LoadTitled(QStringLiteral("Ranged"), ThreeSheets);
    const QString path = PrintedPath();
    // Pages 2 to 3 of three are printed. The PDF has two sheets, but their headers still count
    // against the whole page: 2/3 and 3/3, not 1/2 and 2/2.
    QVERIFY(PrintThroughMenu(path, 2, 3));

    QCOMPARE(PdfPages(path), 2);
    const QStringList first = PageLines(path, 1);
    // Three lines are expected: header, footer, body. The footer at index 1 is not checked here.
    QVERIFY2(first.size() == 3, qPrintable(first.join(u'\n')));
    QCOMPARE(first.at(0), QStringLiteral("Ranged 页码，2/3"));
    QCOMPARE(first.at(2), QStringLiteral("第二页：Python 3.11.2 文档"));
    QCOMPARE(PageLines(path, 2).value(0), QStringLiteral("Ranged 页码，3/3"));
}

void TestPrintCommands::unwritableFileSaysWhyAndLeavesNothing_data()
{
    // The target is joined to the folder the printed files go to. "taken" names the folder created
    // below, so a file cannot be written there.
    QTest::addColumn<QString>("target"); // under the fixture's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder")
        << QStringLiteral("gone/printed.pdf") << QStringLiteral("文件夹不存在。");
    QTest::newRow("a folder in the way")
        << QStringLiteral("taken") << QStringLiteral("无法创建或写入此文件。");
}

void TestPrintCommands::unwritableFileSaysWhyAndLeavesNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    m_shell->LoadTitled(QStringLiteral("Nowhere to go"));
    // A folder named as the target, with a file of its own that must stay.
    const QDir folder = QFileInfo(PrintedPath()).dir();
    QVERIFY(folder.mkpath(QStringLiteral("taken")));
    QFile file(folder.filePath(QStringLiteral("taken/kept.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    file.close();
    const QString shown = folder.filePath(target);
    bool answered = false;
    {
        // The answers are dropped at the end of this block, once the dialog has been answered,
        // before the error report is awaited.
        ModalAnswers modals({PrintToFile(shown, &answered)});
        QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打印")));
        QTRY_VERIFY_WITH_TIMEOUT(answered, TestSupport::LoadTimeoutMs);
    }
    QStringList reports;
    // The lambda stores what TakeErrorReports returns on each try, so the list seen when the wait
    // ends is the one compared. It must be exactly one report naming the path and the reason.
    QVERIFY(TestSupport::WaitUntil(
        [&] { return !(reports = TestSupport::TakeErrorReports()).isEmpty(); },
        TestSupport::LoadTimeoutMs));
    QCOMPARE(reports, QStringList{QStringLiteral("无法打印到文件 %1：%2").arg(shown, reason)});
    // isFile is false both for a missing path and for the "taken" folder, and kept.txt must still
    // hold its four bytes.
    QVERIFY(!QFileInfo(shown).isFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

void TestPrintCommands::pageClosedWhileLaidOutStillPrints()
{
    // Long enough that the engine is still laying it out when the page goes.
    QByteArray body;
    // 4000 paragraphs make the page long enough to still be laid out when it closes.
    for (int paragraph = 0; paragraph < 4000; ++paragraph)
        body += "<p>Paragraph " + QByteArray::number(paragraph) + " of a long page.</p>";
    // The QPointer becomes null when the page object is destroyed, which is how closing is
    // detected below.
    const QPointer<TFrmWeb> closing = m_shell->LoadTitled(QStringLiteral("Long"), body);
    const QString path = PrintedPath();
    bool answered = false;
    ModalAnswers modals({[&](QWidget *Modal) {
        // The stock answer is run first, so the dialog is accepted before closing is queued.
        PrintToFile(path, &answered)(Modal);
        // Closed as soon as the printing has begun.
        QTimer::singleShot(0, m_shell->Action("Ac_Close"), &QAction::trigger);
    }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打印")));
    QTRY_VERIFY(answered);
    QTRY_VERIFY(closing.isNull());
    // The file must not exist yet when the page has gone, and must appear afterwards. The page
    // count is unknown, so only the "1/" prefix and the first paragraph at index 2 are checked.
    QVERIFY2(!QFileInfo::exists(path), "the page went only after it was laid out");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), TestSupport::LoadTimeoutMs);
    const QStringList first = PageLines(path, 1);
    QVERIFY2(first.size() > 2 && first.at(0).startsWith(QStringLiteral("Long 页码，1/"))
                 && first.at(2) == QStringLiteral("Paragraph 0 of a long page."),
             qPrintable(first.join(u'\n')));
}

void TestPrintCommands::pageSetupChangesThatPageOnly()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Set up"));
    bool answered = false;
    // The answers are held in a unique_ptr so they can be dropped before printing. Otherwise this
    // answer would also be offered the print dialog.
    auto modals =
        std::make_unique<ModalAnswers>(QList<TestSupport::ModalAnswer>{[&answered](QWidget *Modal) {
            auto *header = Modal->findChild<QLineEdit *>(QStringLiteral("header"));
            auto *landscape = Modal->findChild<QRadioButton *>(QStringLiteral("landscape"));
            auto *buttons = Modal->findChild<QDialogButtonBox *>();
            answered = header && landscape && buttons;
            if (!answered) {
                Dismiss(Modal);
                return;
            }
            header->setText(QStringLiteral("Custom &p of &P"));
            landscape->setChecked(true);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打印设置")));
    // Seen lists the class names of dialogs answered, so this proves the page-setup dialog and
    // nothing else appeared.
    QTRY_COMPARE(modals->Seen(), QStringList{QStringLiteral("TPageSetupDialog")});
    QVERIFY(answered);
    modals.reset(); // the print dialog below has answers of its own
    QCOMPARE(page->Output().PrintSettings().header, QStringLiteral("Custom &p of &P"));
    QVERIFY(page->Output().PrintSettings().landscape);

    TFrmWeb *other = m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
    // A page opened afterwards still has the default header and portrait, so setup is kept per
    // page, not program-wide.
    QCOMPARE(other->Output().PrintSettings().header, QStringLiteral("&w&b页码，&p/&P"));
    QVERIFY(!other->Output().PrintSettings().landscape);

    const QString path = PrintedPath();
    QVERIFY(PrintThroughMenu(path));
    // With "&p of &P" on a one-page document the header reads "Custom 1 of 1".
    QCOMPARE(PageLines(path, 1).value(0), QStringLiteral("Custom 1 of 1"));
    // Landscape A4: wider than high.
    const QStringList size = PdfInfo(path, QStringLiteral("Page size")).split(u' ');
    QVERIFY2(size.size() > 3 && size.at(0).toDouble() > 800 && size.at(2).toDouble() < 600,
             qPrintable(size.join(u' ')));
}

void TestPrintCommands::previewShowsTheSheetsAndPrintsThem()
{
    m_shell->LoadTitled(QStringLiteral("Previewed"), ThreeSheets);
    const QString path = PrintedPath();
    int pages = -1;
    bool printed = false;
    // There are two answers, used in order: the preview first, then the print dialog that its
    // print action opens.
    ModalAnswers modals({[&pages](QWidget *Modal) {
                             auto *preview = qobject_cast<TPrintPreview *>(Modal);
                             QAction *print = nullptr;
                             for (QAction *action : Modal->findChild<QToolBar *>()->actions()) {
                                 if (action->text() == QStringLiteral("打印(&P)..."))
                                     print = action;
                             }
                             if (!preview || !print)
                                 return Dismiss(Modal);
                             // The page count is read before print is triggered, while the preview
                             // is still the dialog in front.
                             pages = preview->PageCount();
                             print->trigger();
                         },
                         PrintToFile(path, &printed)});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打印预览")));
    // Both dialogs must have been seen, in this order, before the file and the count are checked.
    QTRY_COMPARE_WITH_TIMEOUT(
        modals.Seen(),
        (QStringList{QStringLiteral("TPrintPreview"), QStringLiteral("QPrintDialog")}),
        TestSupport::LoadTimeoutMs);
    QCOMPARE(pages, 3);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), TestSupport::LoadTimeoutMs);
    QVERIFY(printed);
    QCOMPARE(PdfPages(path), 3);
}

KORVANI_TEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
