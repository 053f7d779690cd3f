#include "platform/browser/ContentFilter.h"

#include "core/DownloadControl.h"
#include "platform/browser/ConnectedState.h"

namespace {
bool IsJavaCode(const QUrl &url)
{
    const QString path = url.path().toLower();
    return path.endsWith(QLatin1String(".class")) || path.endsWith(QLatin1String(".jar"))
        || path.endsWith(QLatin1String(".jnlp"));
}

// A page file may show the files beside it (a saved page's pictures, style sheets and scripts)
// and go to another by a link, but not read one into its script: the engine takes every local
// file for the same site, so a downloaded page could read the person's other files.
bool ReadsALocalFile(const QWebEngineUrlRequestInfo &info)
{
    using Info = QWebEngineUrlRequestInfo;
    if (!info.requestUrl().isLocalFile() || info.initiator().scheme() != QLatin1String("file"))
        return false;
    switch (info.resourceType()) {
    case Info::ResourceTypeMainFrame:
    case Info::ResourceTypeStylesheet:
    case Info::ResourceTypeScript:
    case Info::ResourceTypeImage:
    case Info::ResourceTypeFontResource:
    case Info::ResourceTypeMedia:
    case Info::ResourceTypeFavicon:
        return false;
    default:
        return true;
    }
}
} // namespace

bool ContentFilter::Allows(Info::ResourceType type, const QUrl &url) const
{
    using namespace DownloadControl;
    switch (type) {
    case Info::ResourceTypeImage:
    case Info::ResourceTypeFavicon:
        return m_flags & DLCTL_DLIMAGES;
    case Info::ResourceTypeMedia:
        // Audio and video look alike here: each is kept out by element in the document, and a
        // media request is refused outright only when both are off.
        return m_flags & (DLCTL_VIDEOS | DLCTL_BGSOUNDS);
    case Info::ResourceTypeScript:
    case Info::ResourceTypeWorker:
    case Info::ResourceTypeSharedWorker:
    case Info::ResourceTypeServiceWorker:
        return !(m_flags & DLCTL_NO_SCRIPTS);
    case Info::ResourceTypeObject:
    case Info::ResourceTypePluginResource:
        if (m_flags & (DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS))
            return false;
        return !(m_flags & DLCTL_NO_JAVA) || !IsJavaCode(url);
    default:
        return true;
    }
}

void ContentFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!ConnectedState::Instance().Allows(info.requestUrl())
        || !Allows(info.resourceType(), info.requestUrl()) || ReadsALocalFile(info))
        info.block(true);
}
