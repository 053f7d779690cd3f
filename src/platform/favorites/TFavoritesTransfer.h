#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Asks the user for a file; LocalPath comes in as the file to offer and goes out as the file
// chosen, or empty when the user cancelled.
using TFilePrompt = std::function<void(QString &LocalPath)>;

// How long import and export run before their progress dialog, with its Cancel button, shows.
constexpr int DefaultProgressDelay = 500; // milliseconds

// Imports an HTML bookmark file into a sub-folder of the favorites folder, remembering the last
// file for the rest of the run. The work runs on a thread of its own behind a progress dialog
// that can cancel it. Reports success, cancelling and errors in message boxes of its own.
class TImportFavorite : public QObject
{
    Q_OBJECT

public:
    explicit TImportFavorite(QWidget *owner);

    QString CurrentFilePath; // with its final "/"
    QString CurrentFileName = QStringLiteral("newbook.htm");
    QString TargetSubFolder = QStringLiteral("导入");
    QString FavoritesPath;
    bool ShowSuccessMessage = true;
    QString SuccessMessage = QStringLiteral("导入收藏夹成功！");
    int ProgressDelay = DefaultProgressDelay;

    // The import around its prompt; returns whether an import ran.
    bool RunWithPrompt(const TFilePrompt &Prompt);
    bool Execute();

private:
    QWidget *m_owner;
};

// Exports the favorites folder to an HTML bookmark file, remembering the last file; asks before
// it replaces a file, and runs as the import does.
class TExportFavorite : public QObject
{
    Q_OBJECT

public:
    explicit TExportFavorite(QWidget *owner);

    QString TargetPath; // with its final "/"
    QString TargetFileName = QStringLiteral("newbook.htm");
    QString FavoritesPath;
    bool ShowSuccessMessage = true;
    QString SuccessMessage = QStringLiteral("导出收藏夹成功！");
    int ProgressDelay = DefaultProgressDelay;

    bool RunWithPrompt(const TFilePrompt &Prompt);
    bool Execute();

private:
    QWidget *m_owner;
};
