/*
 * Lists the run's downloads in a tool window, one tree row for each TDownload, with a hash from
 * row to download. Add makes the row and follows the download's Changed signal to rewrite its
 * texts. The three buttons act on the current row's download and are enabled by its state, which
 * is checked again whenever the selection or that download changes.
 */
#include "platform/browser/DownloadsWindow.h"

#include "platform/browser/Downloads.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
enum Column { NameColumn, SizeColumn, StateColumn };
constexpr int NameWidth = 220;
constexpr int SizeWidth = 140;
} // namespace

TDownloadsWindow::TDownloadsWindow(QWidget *parent)
    : QDialog(parent, Qt::Tool), m_view(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FrmDownloads"));
    setWindowTitle(QStringLiteral("下载"));
    resize(560, 260);
    m_view->setObjectName(QStringLiteral("lvDownloads"));
    m_view->setRootIsDecorated(false);
    m_view->setHeaderLabels(
        {QStringLiteral("文件"), QStringLiteral("大小"), QStringLiteral("状态")});
    // Only the first two columns get a fixed width; the state column takes what is left.
    m_view->header()->resizeSection(NameColumn, NameWidth);
    m_view->header()->resizeSection(SizeColumn, SizeWidth);
    connect(m_view, &QTreeWidget::currentItemChanged, this, &TDownloadsWindow::FollowSelection);
    connect(m_view, &QTreeWidget::itemActivated, this, &TDownloadsWindow::OpenSelected);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = AddButton(QStringLiteral("取消"), &TDownloadsWindow::CancelSelected);
    m_open = AddButton(QStringLiteral("打开"), &TDownloadsWindow::OpenSelected);
    m_openFolder =
        AddButton(QStringLiteral("打开所在文件夹"), &TDownloadsWindow::OpenSelectedFolder);
    for (QPushButton *button : {m_cancel, m_open, m_openFolder})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    // Run once with no rows yet, so that all three buttons start disabled.
    FollowSelection();
}

QPushButton *TDownloadsWindow::AddButton(const QString &Caption,
                                         void (TDownloadsWindow::*Handler)())
{
    auto *button = new QPushButton(Caption, this);
    // Enter in the list opens the file; no button takes it.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, Handler);
    return button;
}

void TDownloadsWindow::Add(TDownload *Download)
{
    auto *item = new QTreeWidgetItem(m_view);
    m_downloads.insert(item, Download);
    // Each Changed redraws only this download's row.
    connect(Download, &TDownload::Changed, this, [this, Download] { Show(Download); });
    Show(Download);
    m_view->setCurrentItem(item);
}

void TDownloadsWindow::Show(TDownload *Download)
{
    // key searches the hash by value; every download that reaches Show was added with a row first.
    QTreeWidgetItem *item = m_downloads.key(Download);
    item->setText(NameColumn, Download->FileName());
    item->setToolTip(NameColumn, Download->Path());
    item->setText(SizeColumn, Download->SizeText());
    item->setText(StateColumn, Download->StateText());
    // Button states are refreshed only when the changed row is the one they follow.
    if (item == m_view->currentItem())
        FollowSelection();
}

TDownload *TDownloadsWindow::Selected() const
{
    // value gives nullptr when no row is current.
    return m_downloads.value(m_view->currentItem());
}

void TDownloadsWindow::FollowSelection()
{
    const TDownload *download = Selected();
    const bool running = download && download->State() == TDownload::TState::Running;
    const bool complete = download && download->State() == TDownload::TState::Completed;
    m_cancel->setEnabled(running);
    m_open->setEnabled(complete);
    m_openFolder->setEnabled(complete);
}

void TDownloadsWindow::CancelSelected()
{
    if (TDownload *download = Selected())
        download->Cancel();
}

void TDownloadsWindow::OpenSelected()
{
    const TDownload *download = Selected();
    // Activation can come from any row, so the state is checked here as well as through the
    // button's enabled state.
    if (download && download->State() == TDownload::TState::Completed)
        QDesktopServices::openUrl(QUrl::fromLocalFile(download->Path()));
}

void TDownloadsWindow::OpenSelectedFolder()
{
    // Opens the folder part of the path; the button is enabled only for a complete download.
    if (const TDownload *download = Selected())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(download->Path()).path()));
}
