#pragma once

class QCoreApplication;

// Qt's own texts (message box buttons, file dialogs, the engine's menus and error pages) in the
// interface's language, Simplified Chinese.
namespace Translations {

// Makes Chinese (China) the default locale, which the web engine also takes as its language when
// it starts, and installs Qt's Chinese catalogues into the application. A catalogue that cannot
// be read is named on stderr and left out. Call before the first page or profile exists.
void Install(QCoreApplication &application);

} // namespace Translations
