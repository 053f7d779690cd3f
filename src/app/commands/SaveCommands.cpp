#include "app/commands/SaveCommands.h"

#include "app/commands/ActivePageCommand.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "core/FileModes.h"
#include "core/PageRules.h"
#include "interfaces/U_PublicInterface.h"
#include "platform/bookmarks/SafeFileName.h"
#include "platform/downloadfiles/DownloadFiles.h"
#include "platform/shell/ErrorReport.h"
#include "platform/shell/MailHandOff.h"
#include "platform/shell/TFileDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>

namespace {

using Format = TPageOutput::TSaveFormat;

struct SaveChoice
{
    const char *filter;
    const char *suffix;
    Format format;
};

// The forms the engine can write, in the order the dialog offers them.
constexpr std::array<SaveChoice, 3> SaveChoices{{
    {"网页，全部 (*.htm *.html)", "htm", Format::CompleteHtml},
    {"网页，仅 HTML (*.htm *.html)", "htm", Format::SingleHtml},
    {"Web 档案，单个文件 (*.mht)", "mht", Format::WebArchive},
}};

// Room for an extension after a file name made from a page.
constexpr int MaxNameBytes = 200;

const SaveChoice &ChoiceOfFilter(const QString &Filter)
{
    for (const SaveChoice &choice : SaveChoices) {
        if (QString::fromUtf8(choice.filter) == Filter)
            return choice;
    }
    return SaveChoices.front();
}

QString FileNameOf(TFrmWeb *Page, const char *Suffix)
{
    const QString name = PageRules::SaveName(Page->GetPageTitle(), Page->GetPageUrl());
    return SafeFileNameComponent(name, MaxNameBytes) + QLatin1Char('.') + QLatin1String(Suffix);
}

// The engine writes a web archive, and the folder of a complete page's files, for their owner
// alone; what the person saves follows their umask, as their other files do.
void GiveUsualModes(const QString &Path, Format Form)
{
    FileModes::MakeUsual(Path);
    if (Form == Format::CompleteHtml) {
        const QFileInfo page(Path);
        FileModes::MakeUsual(
            page.dir().filePath(page.completeBaseName() + QStringLiteral("_files")));
    }
}

void HandToMail(const QString &Path)
{
    // Each option is its own argument, never read by a shell.
    const QStringList arguments{QStringLiteral("--subject"),
                                QCoreApplication::translate("Korvani", TSaveCommands::MailSubject),
                                QStringLiteral("--body"),
                                QCoreApplication::translate("Korvani", TSaveCommands::MailBody),
                                QStringLiteral("--attach"),
                                Path};
    MailHandOff::Send(arguments);
}

} // namespace

TSaveCommands::TSaveCommands(const TCommands &Commands, TPageList &Pages, IMainUiHandler &Ui,
                             QWidget *Window)
    : QObject(Window), m_pages(Pages), m_ui(Ui), m_window(Window)
{
    OnActivePage(Commands, TCommandId::Ac_SaveAs, m_pages, this, &TSaveCommands::Ac_SaveAsExecute);
    OnActivePage(Commands, TCommandId::Ac_SendPageEmail, m_pages, this,
                 &TSaveCommands::Ac_SendPageEmailExecute);
}

TSaveCommands::~TSaveCommands() = default;

void TSaveCommands::Ac_SaveAsExecute(TFrmWeb *Page)
{
    TFileDialog dialog(m_window, QStringLiteral("另存为"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const SaveChoice &choice : SaveChoices)
        filters.append(QString::fromUtf8(choice.filter));
    dialog.setNameFilters(filters);
    // A name typed without an extension gets the one of the form chosen.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &Filter) {
        dialog.setDefaultSuffix(QLatin1String(ChoiceOfFilter(Filter).suffix));
    });
    dialog.setDefaultSuffix(QLatin1String(SaveChoices.front().suffix));
    // Where saved pages are looked for, not wherever the program happened to be started.
    dialog.setDirectory(DownloadFiles::Folder());
    dialog.selectFile(FileNameOf(Page, SaveChoices.front().suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const Format form = ChoiceOfFilter(dialog.selectedNameFilter()).format;
    SavePage(Page, dialog.selectedFiles().constFirst(), form, [this, form](const QString &Path) {
        GiveUsualModes(Path, form);
        m_ui.SetStatusText(QStringLiteral("网页已保存"));
    });
}

void TSaveCommands::Ac_SendPageEmailExecute(TFrmWeb *Page)
{
    const QString path = MailFolder() + QLatin1Char('/') + FileNameOf(Page, "mht");
    SavePage(Page, path, Format::WebArchive, HandToMail);
}

QString TSaveCommands::MailFolder()
{
    if (!m_mailFolder)
        m_mailFolder = std::make_unique<QTemporaryDir>();
    if (!m_mailFolder->isValid())
        throw ShellError(QStringLiteral("无法创建临时文件夹：%1").arg(m_mailFolder->errorString()));
    return m_mailFolder->path();
}

void TSaveCommands::SavePage(TFrmWeb *Page, const QString &Path, Format Form, const Done &Then)
{
    // A page still on its way would be saved half done.
    Page->WhenLoaded(this, [this, Page, Path, Form, Then] {
        Page->Output().SavePage(Path, Form, this, [this, Path, Then](TPageSave *Save) {
            FollowSave(Save, Path, Then);
        });
    });
}

void TSaveCommands::FollowSave(TPageSave *Save, const QString &Path, const Done &Then)
{
    connect(Save, &TPageSave::Progress, this, [this](qint64 Written, qint64 Total) {
        m_ui.SetStatusText(Total > 0
                               ? QStringLiteral("正在保存网页... %1%").arg(Written * 100 / Total)
                               : QStringLiteral("正在保存网页..."));
    });
    connect(Save, &TPageSave::Finished, this,
            [this, Path, Then](bool Whole, const QString &Failure) {
                SaveFinished(Whole, Failure, Path, Then);
            });
}

void TSaveCommands::SaveFinished(bool Whole, const QString &Failure, const QString &Path,
                                 const Done &Then)
{
    m_ui.SetStatusText(QString());
    ErrorReport::Guard([&] {
        // The engine may call a save complete that wrote nothing, as into a folder that cannot
        // be: the file itself is the proof.
        if (!Whole || !QFileInfo::exists(Path))
            throw ShellError(QStringLiteral("无法保存网页到 %1。").arg(Path) + Failure);
        Then(Path);
    });
}
