#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;
class TDownloadsWindow;

// One download the person agreed to. The engine writes it under a temporary name beside the
// chosen file, which it takes once complete; cancelled or failed, the temporary file goes.
class TDownload : public QObject
{
    Q_OBJECT

public:
    enum class TState { Running, Completed, Cancelled, Failed };

    // Starts Request towards Path. Replace: the person agreed to replace a file already there.
    TDownload(QWebEngineDownloadRequest *Request, const QString &Path, bool Replace,
              QObject *parent);

    TState State() const { return m_state; }
    // Where the file is, or will be once complete.
    QString Path() const { return m_path; }
    QString FileName() const;
    // "1.5 MB / 3 MB" while running, the size once complete.
    QString SizeText() const;
    // "正在下载 45%", "已完成", "已取消", "失败：…".
    QString StateText() const;
    // The line for the main window's status bar.
    QString StatusText() const;
    // Stops a running download; nothing else.
    void Cancel();

Q_SIGNALS:
    void Changed();

private:
    // The share received in percent, or -1 while the size is unknown.
    int Percent() const;
    void Finished();

    QPointer<QWebEngineDownloadRequest> m_request;
    QString m_path;
    QString m_temporaryPath;
    bool m_replace;
    TState m_state = TState::Running;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QString m_failure;
    bool m_cancelAsked = false;
    // The file kept its chosen name's place for another file that appeared meanwhile.
    bool m_renamed = false;
};

// The downloads of the profile's pages, a link the engine does not show or a page saved from its
// context menu: each asks where to save, then shows in the downloads list and in the status text.
class TDownloadList : public QObject
{
    Q_OBJECT

public:
    TDownloadList(QWebEngineProfile *Profile, QWidget *Window);

    void ShowWindow();

Q_SIGNALS:
    void StatusText(const QString &Text);

private:
    void Requested(QWebEngineDownloadRequest *Request);
    // A page may start one download by itself; before the next the person is asked, once,
    // whether it may go on.
    bool PageMayDownload(const QWebEngineDownloadRequest *Request);
    // The file the person chose, or empty when they cancelled.
    QString AskWhere(const QWebEngineDownloadRequest *Request);
    TDownloadsWindow *List();

    QWidget *m_window;
    TDownloadsWindow *m_list = nullptr;
};
