#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Refuses the requests of one page that its download-control flags rule out: pictures, video,
// scripts and plug-in objects. The flags take effect for what the page requests from then on.
// While the program works offline it also refuses every request that would reach the network.
// A page file's script may not read other local files.
class ContentFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void SetFlags(int Flags) { m_flags = Flags; }
    bool Allows(QWebEngineUrlRequestInfo::ResourceType type, const QUrl &url) const;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    using Info = QWebEngineUrlRequestInfo;

    int m_flags = 0;
};
