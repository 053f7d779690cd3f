/*
 * Gives the commands script, edit, find and zoom operations on a page by passing each straight to
 * the embedded browser or its engine page. It holds only a reference, so the browser must outlive
 * it.
 */
#include "page/PageContent.h"

#include "platform/browser/TEmbeddedWB.h"

#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineScript>

TPageContent::TPageContent(TEmbeddedWB &Browser) : m_browser(Browser) { }

void TPageContent::RunPageScript(const QString &Script)
{
    m_browser.page()->runJavaScript(Script);
}

void TPageContent::RunOwnScript(const QString &Script, const TScriptAnswer &Answer)
{
    // The application world runs the script apart from the page's own scripts. Answer is called
    // asynchronously with the script's result.
    m_browser.page()->runJavaScript(Script, QWebEngineScript::ApplicationWorld, Answer);
}

void TPageContent::Edit(TEditAction Action)
{
    // Each of the three actions returns from its case, so nothing runs after the switch for a
    // valid action.
    switch (Action) {
    case TEditAction::Cut:
        return m_browser.triggerPageAction(QWebEnginePage::Cut);
    case TEditAction::Copy:
        return m_browser.triggerPageAction(QWebEnginePage::Copy);
    case TEditAction::Paste:
        return m_browser.triggerPageAction(QWebEnginePage::Paste);
    }
}

void TPageContent::SelectAll()
{
    m_browser.SelectAll();
}

void TPageContent::FindText(const QString &Text, TFindDirection Direction, bool MatchCase,
                            const TFindAnswer &Answer)
{
    QWebEnginePage::FindFlags flags;
    flags.setFlag(QWebEnginePage::FindBackward, Direction == TFindDirection::Backward);
    flags.setFlag(QWebEnginePage::FindCaseSensitively, MatchCase);
    // Answer is captured by value, so the callback keeps its own copy after FindText returns.
    m_browser.findText(Text, flags, [Answer](const QWebEngineFindTextResult &Result) {
        Answer({Result.activeMatch(), Result.numberOfMatches()});
    });
}

void TPageContent::StopFinding()
{
    // Searching for empty text is how the engine clears the marked matches.
    m_browser.findText(QString());
}

double TPageContent::ZoomFactor() const
{
    return m_browser.zoomFactor();
}

void TPageContent::SetZoomFactor(double Factor)
{
    m_browser.setZoomFactor(Factor);
}
