#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

// The import and export prompts that the favorites menu and the side bar share, each run on
// the dialog of the form that asks. Each offers the file Offered and gives the file chosen, or
// none when the user cancelled.
namespace FilePrompts {

// The open (Opd) and save (Sdl) dialogs of a form, with the bookmark file filter.
QFileDialog *CreateOpenDialog(QWidget *Form);
QFileDialog *CreateSaveDialog(QWidget *Form);

std::optional<QString> ImportPrompt(QFileDialog *Opd, const QString &Offered);
// The chosen file always ends in ".htm".
std::optional<QString> ExportPrompt(QFileDialog *Sdl, const QString &Offered);

} // namespace FilePrompts
