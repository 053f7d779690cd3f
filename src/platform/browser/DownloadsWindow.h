#pragma once

#include <QDialog>
#include <QHash>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDownload;

// The downloads list: one line for each download of the run, with its name, size and state. The
// running one can be cancelled; a complete one opened, or its folder shown.
class TDownloadsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TDownloadsWindow(QWidget *parent);

    void Add(TDownload *Download);

private:
    QPushButton *AddButton(const QString &Caption, void (TDownloadsWindow::*Handler)());
    void Show(TDownload *Download);
    TDownload *Selected() const;
    void FollowSelection();
    void CancelSelected();
    void OpenSelected();
    void OpenSelectedFolder();

    QTreeWidget *m_view;
    QPushButton *m_cancel;
    QPushButton *m_open;
    QPushButton *m_openFolder;
    QHash<QTreeWidgetItem *, TDownload *> m_downloads;
};
