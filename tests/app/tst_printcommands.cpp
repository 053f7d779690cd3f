#include "platform/browser/TEmbeddedWB.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>

using TestSupport::Dismiss;
using TestSupport::ModalAnswers;

namespace {

// Answers the print dialog as a person printing to a PDF file does: the file's name typed into
// its field, then "打印".
TestSupport::ModalAnswer PrintToFile(const QString &Path, bool *answered)
{
    return [Path, answered](QWidget *Modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(Modal);
        auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("filename"));
        *answered = dialog && name;
        if (!*answered) {
            Dismiss(Modal);
            return;
        }
        name->setText(Path);
        dialog->accept();
    };
}

QString PdfText(const QString &Path)
{
    QPdfDocument document;
    if (document.load(Path) != QPdfDocument::Error::None)
        return QStringLiteral("(unreadable)");
    QString text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.getAllText(page).text() + QLatin1Char('\n');
    return text;
}

} // namespace

// Printing with the page's header and footer, page setup and print preview.
class TestPrintCommands : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void printToAFileCarriesHeaderAndFooter();
    void pageSetupChangesThatPageOnly();
    void previewShowsThePages();

private:
    QString PrintToPdf();
};

QString TestPrintCommands::PrintToPdf()
{
    const QString path =
        m_shell->WriteFile(QStringLiteral("printed.pdf"), QByteArray()).toLocalFile();
    QFile::remove(path);
    bool answered = false;
    ModalAnswers modals({PrintToFile(path, &answered)});
    if (!m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("打印")))
        return QStringLiteral("(no menu entry)");
    if (!TestSupport::WaitUntil([&] { return QFileInfo(path).size() > 0; }, 20000) || !answered)
        return QStringLiteral("(nothing printed)");
    // The file is complete once the painter has ended; give the last write its turn.
    const auto readable = [&] { return PdfText(path) != QLatin1String("(unreadable)"); };
    return TestSupport::WaitUntil(readable, 5000) ? PdfText(path) : QStringLiteral("(unreadable)");
}

void TestPrintCommands::printToAFileCarriesHeaderAndFooter()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Printed page"));
    const QString text = PrintToPdf();
    QVERIFY2(text.contains(QStringLiteral("Printed page")), qPrintable(text));
    // The font maps 页 to a look-alike radical when the text is read back: the rest must match.
    QVERIFY2(text.contains(QStringLiteral("码，1/1")), qPrintable(text));
    QVERIFY2(text.contains(page->GetPageUrl()), qPrintable(text));
}

void TestPrintCommands::pageSetupChangesThatPageOnly()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Set up"));
    bool answered = false;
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
    QTRY_COMPARE(modals->Seen(), QStringList{QStringLiteral("TPageSetupDialog")});
    QVERIFY(answered);
    modals.reset(); // the print dialog below has answers of its own
    QCOMPARE(page->WebBrowser()->PrintSettings().header, QStringLiteral("Custom &p of &P"));
    QVERIFY(page->WebBrowser()->PrintSettings().landscape);

    TFrmWeb *other = m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
    QCOMPARE(other->WebBrowser()->PrintSettings().header, QStringLiteral("&w&b页码，&p/&P"));
    QVERIFY(!other->WebBrowser()->PrintSettings().landscape);

    const QString text = PrintToPdf();
    // Digits of a Latin font do not always read back from the PDF: the codes must be gone.
    QVERIFY2(text.contains(QStringLiteral("Custom ")) && text.contains(QStringLiteral(" of "))
                 && !text.contains(QLatin1Char('&')),
             qPrintable(text));
}

void TestPrintCommands::previewShowsThePages()
{
    m_shell->LoadTitled(QStringLiteral("Previewed"));
    int pages = -1;
    ModalAnswers modals({[&pages](QWidget *Modal) {
        if (auto *preview = Modal->findChild<QPrintPreviewWidget *>())
            pages = preview->pageCount();
        Dismiss(Modal);
    }});
    m_shell->Action("Ac_Preview")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(modals.Seen(), QStringList{QStringLiteral("QPrintPreviewDialog")},
                              20000);
    QCOMPARE(pages, 1);
}

KORVANI_TEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
