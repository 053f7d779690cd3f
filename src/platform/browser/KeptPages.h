#pragma once

#include <QMetaObject>
#include <QPointer>

class QWebEnginePage;
class QWebEngineProfile;

// A page the engine is working on for us (printing it) must outlive that work: Qt WebEngine 6.4
// crashes when such a page is deleted. While one of these lives, a page whose owner goes is taken
// from it and kept; it goes once the work is over. Make one when the work starts and let the
// engine's answer hold it.
class TKeptPage
{
public:
    explicit TKeptPage(QWebEnginePage *Page);
    ~TKeptPage();
    TKeptPage(const TKeptPage &) = delete;
    TKeptPage &operator=(const TKeptPage &) = delete;

    // Whether the engine is still working on this page for someone.
    static bool IsKept(const QWebEnginePage *Page);
    // Lets the engine finish its work on every kept page of Profile and lets go of those kept, so
    // that none outlives its profile; a profile calls it before it goes.
    static void FinishAll(const QWebEngineProfile *Profile);

private:
    const QWebEnginePage *m_page;
    QMetaObject::Connection m_ownerGone;
    QPointer<QWebEnginePage> m_orphan;
};
