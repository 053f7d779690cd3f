/*
 * Carries a download from the engine's request, through the person's consent and choice of file,
 * to a finished file. TDownloadList hears each request of the profile, checks whether the page may
 * download and asks for a path. It then makes a TDownload, which points the engine at a temporary
 * file and follows its progress. When the engine finishes, TDownload moves the temporary file into
 * place through DownloadFiles::Complete or removes it, then emits Changed, which both the
 * downloads window and the status text follow.
 */
#include "platform/browser/Downloads.h"

#include "platform/browser/DownloadsWindow.h"
#include "platform/browser/SiteQuestions.h"
#include "platform/browser/TWebPage.h"
#include "platform/downloadfiles/DownloadFiles.h"
#include "platform/shell/TFileDialog.h"

#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

TDownload::TDownload(QWebEngineDownloadRequest *Download, const QString &Path, bool Replace,
                     QObject *parent)
    : QObject(parent),
      m_request(Download),
      m_path(Path),
      m_temporaryPath(DownloadFiles::TemporaryPath(Path)),
      m_replace(Replace)
{
    // The engine writes to the temporary path, so the chosen name is only taken by a complete
    // file.
    const QFileInfo temporary(m_temporaryPath);
    Download->setDownloadDirectory(temporary.path());
    Download->setDownloadFileName(temporary.fileName());
    // Both byte counts are copied on each change so that the texts can still read them after
    // Finished lets the request go.
    const auto progressed = [this] {
        m_received = m_request->receivedBytes();
        m_total = m_request->totalBytes();
        Q_EMIT Changed();
    };
    connect(Download, &QWebEngineDownloadRequest::receivedBytesChanged, this, progressed);
    connect(Download, &QWebEngineDownloadRequest::totalBytesChanged, this, progressed);
    connect(Download, &QWebEngineDownloadRequest::isFinishedChanged, this, &TDownload::Finished);
    // The folder, file name and connections are all set before accept, so the engine writes where
    // they say from the first byte.
    Download->accept();
}

QString TDownload::FileName() const
{
    return QFileInfo(m_path).fileName();
}

int TDownload::Percent() const
{
    // Multiplying before dividing in 64 bits keeps the result exact: 1536 of 3072 bytes gives 50,
    // and a total of 0 or -1 (unknown) gives -1.
    return m_total > 0 ? int(m_received * 100 / m_total) : -1;
}

QString TDownload::SizeText() const
{
    const QLocale locale;
    const QString received = locale.formattedDataSize(m_received);
    // Once finished, or while the total is unknown, only the received size shows.
    if (m_state != TState::Running || m_total <= 0)
        return received;
    return received + QStringLiteral(" / ") + locale.formattedDataSize(m_total);
}

QString TDownload::StateText() const
{
    switch (m_state) {
    case TState::Running:
        return Percent() < 0 ? QStringLiteral("正在下载")
                             : QStringLiteral("正在下载 %1%").arg(Percent());
    case TState::Completed:
        return m_renamed ? QStringLiteral("已完成（同名文件已存在，另存为“%1”）").arg(FileName())
                         : QStringLiteral("已完成");
    case TState::Cancelled:
        return QStringLiteral("已取消");
    case TState::Failed:
        break;
    }
    // Failed leaves the switch so that every path returns; m_failure was filled in by Finished.
    return QStringLiteral("失败：") + m_failure;
}

QString TDownload::StatusText() const
{
    switch (m_state) {
    case TState::Running:
        return Percent() < 0 ? QStringLiteral("正在下载 %1").arg(FileName())
                             : QStringLiteral("正在下载 %1：%2%").arg(FileName()).arg(Percent());
    case TState::Completed:
        return QStringLiteral("%1 下载完成").arg(FileName());
    case TState::Cancelled:
        return QStringLiteral("%1 下载已取消").arg(FileName());
    case TState::Failed:
        break;
    }
    return QStringLiteral("%1 下载失败：%2").arg(FileName(), m_failure);
}

void TDownload::Cancel()
{
    // Only a running download whose request still exists can be cancelled.
    if (m_state != TState::Running || !m_request)
        return;
    // The flag tells a cancel the person asked for apart from the engine giving up, which both end
    // outside Completed and Interrupted.
    m_cancelAsked = true;
    m_request->cancel();
}

void TDownload::Finished()
{
    // Does nothing while the request is unfinished or already deleted.
    if (!m_request || !m_request->isFinished())
        return;
    // Disconnecting stops further progress calls, and deleteLater keeps the request readable for
    // the rest of this call.
    m_request->disconnect(this);
    m_request->deleteLater();
    switch (m_request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        m_received = m_request->receivedBytes();
        // Complete returns the path it kept, or empty on failure; a path other than m_path means
        // the file took another name.
        if (const QString kept = DownloadFiles::Complete(m_temporaryPath, m_path, m_replace);
            kept.isEmpty()) {
            m_state = TState::Failed;
            m_failure = QStringLiteral("无法保存为 %1").arg(m_path);
        } else {
            m_state = TState::Completed;
            m_renamed = kept != m_path;
            m_path = kept;
        }
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        m_state = TState::Failed;
        m_failure = m_request->interruptReasonString();
        // An interrupted download leaves no partial file behind.
        QFile::remove(m_temporaryPath);
        break;
    default:
        // The engine itself gives up, as cancelled, a download whose folder it cannot make.
        m_state = m_cancelAsked ? TState::Cancelled : TState::Failed;
        if (!m_cancelAsked)
            m_failure = QStringLiteral("无法写入 %1").arg(QFileInfo(m_path).path());
        QFile::remove(m_temporaryPath);
        break;
    }
    Q_EMIT Changed();
}

TDownloadList::TDownloadList(QWebEngineProfile *Profile, QWidget *Window)
    : QObject(Window), m_window(Window)
{
    // Every page of this profile sends its downloads here.
    connect(Profile, &QWebEngineProfile::downloadRequested, this, &TDownloadList::Requested);
}

void TDownloadList::ShowWindow()
{
    TDownloadsWindow *list = List();
    list->show();
    list->raise();
}

TDownloadsWindow *TDownloadList::List()
{
    // Made when first needed: most sessions download nothing.
    if (!m_list)
        m_list = new TDownloadsWindow(m_window);
    return m_list;
}

void TDownloadList::Requested(QWebEngineDownloadRequest *Download)
{
    // Taken already: the save command follows the pages it saves itself.
    if (Download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    // PageMayDownload comes first, so a refused page never opens the file dialog; both a refusal
    // and a cancelled dialog give an empty path, and the request is cancelled.
    const QString path = PageMayDownload(Download) ? AskWhere(Download) : QString();
    if (path.isEmpty()) {
        Download->cancel();
        return;
    }
    // Replace records whether the chosen file exists at this moment; the download is owned by this
    // list.
    auto *download = new TDownload(Download, path, QFileInfo::exists(path), this);
    connect(download, &TDownload::Changed, this,
            [this, download] { Q_EMIT StatusText(download->StatusText()); });
    List()->Add(download);
    ShowWindow();
    Q_EMIT StatusText(download->StatusText());
}

bool TDownloadList::PageMayDownload(const QWebEngineDownloadRequest *Download)
{
    auto *page = qobject_cast<TWebPage *>(Download->page());
    // Requests from a page of another kind, and page saves, are neither counted nor asked about.
    if (!page || Download->isSavePageDownload())
        return true;
    TPageDownloads &downloads = page->Downloads();
    // The counter grows with each download of the page: the first makes it 1 and passes, the
    // second makes it 2 and reaches the question.
    if (++downloads.started < 2)
        return true;
    const QString site =
        page->url().host().isEmpty() ? page->url().toDisplayString() : page->url().host();
    // The question is asked once for each page, and its answer holds for all of that page's later
    // downloads.
    if (!downloads.moreAllowed) {
        Q_EMIT page->DialogRequested();
        downloads.moreAllowed =
            ChoseRisky(page->DialogParent(), QMessageBox::Question, QStringLiteral("下载多个文件"),
                       QStringLiteral("%1 想要下载多个文件。").arg(site), QStringLiteral("阻止"),
                       QStringLiteral("允许"));
    }
    // A download that comes to nothing says so, or the person would wait for it.
    if (!*downloads.moreAllowed)
        Q_EMIT StatusText(QStringLiteral("已阻止 %1 下载多个文件。").arg(site));
    return *downloads.moreAllowed;
}

QString TDownloadList::AskWhere(const QWebEngineDownloadRequest *Download)
{
    // The dialog opens in the downloads folder with the suggested name ready to save.
    TFileDialog dialog(m_window, QStringLiteral("保存文件"));
    dialog.setObjectName(QStringLiteral("SaveDownload"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(DownloadFiles::Folder());
    // A saved page suggests no name of its own, only the file the engine would write.
    const QString suggested = Download->suggestedFileName().isEmpty()
        ? Download->downloadFileName()
        : Download->suggestedFileName();
    // The suggested name comes from the site, so it goes through SafeName before it is offered.
    dialog.selectFile(DownloadFiles::SafeName(suggested));
    // A rejected dialog, or one with no file chosen, gives an empty path, which Requested treats
    // as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
