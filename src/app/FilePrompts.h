#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The import and export prompts that the favorites menu and the side bar share, each run on
// the dialog of the form that asks. LocalPath comes in as the file to offer and goes out as
// the file chosen, or empty when the user cancelled.
namespace FilePrompts {

// The open (Opd) and save (Sdl) dialogs of a form, with the bookmark file filter.
QFileDialog *CreateOpenDialog(QWidget *Form);
QFileDialog *CreateSaveDialog(QWidget *Form);

void ImportPrompt(QFileDialog *Opd, QString &LocalPath);
// The chosen file always ends in ".htm".
void ExportPrompt(QFileDialog *Sdl, QString &LocalPath);

} // namespace FilePrompts
