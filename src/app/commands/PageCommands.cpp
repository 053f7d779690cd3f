/*
 * Carries out the page commands, each registered through OnActivePage so that its handler receives
 * the page in front. Properties runs a script in the document and parses the JSON it returns into
 * TPageFacts for a dialog. The desktop shortcut is written through a temporary file and asks first
 * before replacing a file already there. Open uses a file dialog made on first use and reads the
 * address out of .url shortcuts.
 */
#include "app/commands/PageCommands.h"

#include "app/commands/ActivePageCommand.h"
#include "app/commands/FavoritesCommands.h"
#include "app/dialogs/PropertiesDialog.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "core/PageSharing.h"
#include "page/PageContent.h"
#include "platform/downloadfiles/DownloadFiles.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/InternetShortcut.h"
#include "platform/shell/ErrorReport.h"
#include "platform/shell/MailHandOff.h"
#include "platform/shell/TFileDialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// What the document tells of itself, read apart from the page's own scripts.
const QString FactsScript = QStringLiteral(R"(
    JSON.stringify({
        type: document.contentType,
        modified: document.lastModified,
        size: (performance.getEntriesByType('navigation')[0] || {}).encodedBodySize
    }))");

// Malformed or empty JSON yields an empty object: the type is then empty, the size is -1 and there
// is no date. A missing, zero or negative size, such as encodedBodySize 0 for a cached page, also
// becomes -1.
TPageFacts ReadFacts(TFrmWeb *Page, const QString &Json)
{
    const QJsonObject told = QJsonDocument::fromJson(Json.toUtf8()).object();
    // The format is that of document.lastModified; text that does not parse leaves the date string
    // empty.
    const QDateTime modified = QDateTime::fromString(
        told.value(QLatin1String("modified")).toString(), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    const qint64 size = told.value(QLatin1String("size")).toInteger(-1);
    return {Page->GetPageTitle(), Page->GetPageUrl(), told.value(QLatin1String("type")).toString(),
            size > 0 ? size : -1,
            modified.isValid() ? QLocale(QLocale::Chinese).toString(modified, QLocale::LongFormat)
                               : QString()};
}

// Content under Path through a temporary file beside it, so that no half-written file ever
// bears the name; an existing one is replaced only when Replace says so, or else a free name
// beside it is taken. The path it now has, or empty when it could not be written.
QString PlaceFile(const QString &Path, const QByteArray &Content, bool Replace)
{
    const QString temporary = DownloadFiles::TemporaryPath(Path);
    QFile file(temporary);
    // NewOnly makes the open fail when the temporary name exists already, so no file there is
    // overwritten; the result is then empty.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QString();
    // A short write or a failed flush counts as failure, and the temporary is removed so no
    // partial file stays.
    const bool written = file.write(Content) == Content.size() && file.flush();
    file.close();
    if (written)
        return DownloadFiles::Complete(temporary, Path, Replace);
    file.remove();
    return QString();
}

} // namespace

TPageCommands::TPageCommands(const TCommands &Commands, TPageList &Pages,
                             const QString &DesktopPath, QWidget *Window)
    : QObject(Window), m_pages(Pages), m_desktopPath(DesktopPath), m_window(Window)
{
    using enum TCommandId;
    OnActivePage(Commands, Ac_ViewSource, m_pages, this, &TPageCommands::Ac_ViewSourceExecute);
    OnActivePage(Commands, Ac_Open, m_pages, this, &TPageCommands::Ac_OpenExecute);
    OnActivePage(Commands, Ac_CurPage, m_pages, this, &TPageCommands::Ac_CurPageExecute);
    OnActivePage(Commands, Ac_SendUrlEmail, m_pages, this, &TPageCommands::Ac_SendUrlEmailExecute);
    OnActivePage(Commands, Ac_SendShotCut, m_pages, this, &TPageCommands::Ac_SendShotCutExecute);
    OnActivePage(Commands, Ac_Property, m_pages, this, &TPageCommands::Ac_PropertyExecute);
}

void TPageCommands::Ac_ViewSourceExecute(TFrmWeb *Page)
{
    // The view-source: prefix shows the page's source in a new page and leaves this one as it is.
    m_pages.OpenPage(QStringLiteral("view-source:") + Page->GetPageUrl(), true);
}

void TPageCommands::Ac_OpenExecute(TFrmWeb *Page)
{
    // Created once, with the window as its parent, and reused on later opens.
    if (!m_openDialog) {
        m_openDialog =
            new TFileDialog(m_window, QCoreApplication::translate("Korvani", OpenDialogTitle));
        m_openDialog->setFileMode(QFileDialog::ExistingFile);
        // The filter's name promises shortcuts too: they are listed, and open their address.
        m_openDialog->setNameFilter(QCoreApplication::translate("Korvani", OpenDialogFilter)
                                    + QStringLiteral(" (*.htm *.html *.HTML *.HTM *.url *.URL)"));
    }
    if (m_openDialog->exec() != QDialog::Accepted || m_openDialog->selectedFiles().isEmpty())
        return;
    const QString path = m_openDialog->selectedFiles().constFirst();
    // .url is matched in any case, so "A.URL" is read as a shortcut too. Other files open by their
    // path.
    const bool shortcut =
        QFileInfo(path).suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0;
    const QString address = shortcut ? FavoritesFolder::ReadShortcutUrl(path) : path;
    // A bookmarklet address runs in this page and loads nothing.
    if (!RunBookmarklet(Page, address))
        Page->NavigatePage(address, false);
}

void TPageCommands::Ac_CurPageExecute(TFrmWeb *Page)
{
    // The file that exporting favorites offers first.
    const QString exported = QDir::homePath() + QStringLiteral("/newbook.htm");
    // Goes there only when a regular file exists at that path; a folder of that name gets the
    // message.
    if (QFileInfo(exported).isFile()) {
        Page->NavigatePage(exported, false);
        return;
    }
    QMessageBox::information(
        m_window, QString::fromLatin1(ApplicationTitle),
        QCoreApplication::translate("Korvani",
                                    "We can not locate the file, sorry.\nPlease use "
                                    "\"Open URL\" in the toolbar to locate the file"));
}

void TPageCommands::Ac_SendUrlEmailExecute(TFrmWeb *Page)
{
    const QUrl link = PageSharing::MailLink(Page->GetPageTitle(), Page->GetPageUrl());
    // The link goes out in fully encoded form, so the title and the address survive as one mail
    // link.
    MailHandOff::Send({link.toString(QUrl::FullyEncoded)});
}

void TPageCommands::Ac_SendShotCutExecute(TFrmWeb *Page)
{
    const QString address = Page->GetPageUrl();
    // Creates the desktop folder when it is missing, before the file name is joined to it.
    QDir().mkpath(m_desktopPath);
    const QString path =
        QDir(m_desktopPath)
            .filePath(PageSharing::ShortcutFileName(Page->GetPageTitle(), QUrl(address)));
    const TExisting answer = AskAboutExisting(path);
    if (answer == TExisting::Cancel)
        return;
    // The four lines every reader knows, then the page's own title, which the name lost.
    const InternetShortcut::Shortcut content{address, Page->GetPageTitle(),
                                             QDateTime::currentSecsSinceEpoch()};
    // PlaceFile returns empty when nothing was written, and that is raised as a ShellError. With
    // Replace the existing file goes; with KeepBoth a free name beside it is used.
    if (PlaceFile(path,
                  InternetShortcut::Write(address) + "IconIndex=0\r\nShowCommand=7\r\n"
                      + InternetShortcut::OwnSection(content),
                  answer == TExisting::Replace)
            .isEmpty())
        throw ShellError(QCoreApplication::translate("Korvani", "Cannot create file %1").arg(path));
}

TPageCommands::TExisting TPageCommands::AskAboutExisting(const QString &Path)
{
    // With no file there, KeepBoth just writes at Path.
    if (!QFileInfo::exists(Path))
        return TExisting::KeepBoth;
    QMessageBox question(
        QMessageBox::Question, QString::fromLatin1(ApplicationTitle),
        QStringLiteral("桌面上已有名为“%1”的文件。\n要替换它吗？").arg(QFileInfo(Path).fileName()),
        QMessageBox::NoButton, m_window);
    const QPushButton *replace =
        question.addButton(QStringLiteral("替换"), QMessageBox::DestructiveRole);
    QPushButton *keepBoth = question.addButton(QStringLiteral("保留两者"), QMessageBox::AcceptRole);
    question.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Enter keeps what is there: nothing is lost unless the person says so.
    question.setDefaultButton(keepBoth);
    question.exec();
    if (question.clickedButton() == replace)
        return TExisting::Replace;
    // Escape or closing the box leaves neither replace nor keepBoth clicked, so that counts as
    // Cancel.
    return question.clickedButton() == keepBoth ? TExisting::KeepBoth : TExisting::Cancel;
}

void TPageCommands::Ac_PropertyExecute(TFrmWeb *Page)
{
    // The answer comes later: the page may have gone by then.
    const QPointer<TFrmWeb> page(Page);
    // The JSON arrives later, so the QPointer is checked and a closed page is never read. Building
    // and showing the dialog happen inside ErrorReport::Guard.
    Page->Content().RunOwnScript(FactsScript, [this, page](const QVariant &Json) {
        if (!page)
            return;
        ErrorReport::Guard([&] {
            TPropertiesDialog dialog(ReadFacts(page, Json.toString()), m_window);
            dialog.exec();
        });
    });
}
