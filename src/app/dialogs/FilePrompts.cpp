#include "app/dialogs/FilePrompts.h"

#include "platform/favorites/FavoritesTransfer.h"
#include "platform/shell/TFileDialog.h"

#include <QFileInfo>

namespace FilePrompts {

namespace {

QFileDialog *CreateDialog(QWidget *Form, const char *Name, QFileDialog::AcceptMode Mode)
{
    auto *dialog = new TFileDialog(Form);
    dialog->setObjectName(QString::fromLatin1(Name));
    dialog->setAcceptMode(Mode);
    dialog->setNameFilters(
        {QStringLiteral("Html文件(*.htm *.html)"), QStringLiteral("所有文件(*)")});
    return dialog;
}

std::optional<QString> Run(QFileDialog *Dialog, const QString &Offered)
{
    const QFileInfo start(Offered);
    // To open, a name that is not there would stand in the field with 打开 greyed out: the
    // dialog starts in its folder instead.
    if (Dialog->acceptMode() == QFileDialog::AcceptOpen && !start.isFile())
        Dialog->setDirectory(start.path());
    else
        Dialog->selectFile(Offered);
    if (Dialog->exec() != QDialog::Accepted || Dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return Dialog->selectedFiles().constFirst();
}

} // namespace

QFileDialog *CreateOpenDialog(QWidget *Form)
{
    QFileDialog *dialog = CreateDialog(Form, "Opd", QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

QFileDialog *CreateSaveDialog(QWidget *Form)
{
    QFileDialog *dialog = CreateDialog(Form, "Sdl", QFileDialog::AcceptSave);
    // The export asks before it replaces a file: the name it writes may not be the one typed.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

std::optional<QString> ImportPrompt(QFileDialog *Opd, const QString &Offered)
{
    return Run(Opd, Offered);
}

std::optional<QString> ExportPrompt(QFileDialog *Sdl, const QString &Offered)
{
    const std::optional<QString> chosen = Run(Sdl, Offered);
    if (!chosen)
        return std::nullopt;
    return FavoritesTransfer::WithHtmExtension(*chosen);
}

} // namespace FilePrompts
