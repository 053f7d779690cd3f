#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class TEmbeddedWB;

// What a page's document holds, as the commands work on it: its scripts, editing, finding and
// zoom. It belongs to its page (TFrmWeb::Content) and lives as long as the page.
class TPageContent
{
public:
    enum class TEditAction { Cut, Copy, Paste };
    enum class TFindDirection { Forward, Backward };
    // Which match is current, counted from 1, out of how many; 0 of 0 when there are none.
    struct TFindResult
    {
        int activeMatch = 0;
        int numberOfMatches = 0;
    };
    using TFindAnswer = std::function<void(const TFindResult &Result)>;
    using TScriptAnswer = std::function<void(const QVariant &Result)>;

    explicit TPageContent(TEmbeddedWB &Browser);

    // A script of the page's kind, such as a bookmarklet, which the page's script setting rules.
    void RunPageScript(const QString &Script);
    // One of our scripts, run apart from the page's own so that it works also where they are
    // switched off; Answer gets its result later.
    void RunOwnScript(const QString &Script, const TScriptAnswer &Answer);
    void Edit(TEditAction Action);
    // Selects the whole document, also while the keyboard focus is outside the page.
    void SelectAll();
    // Marks the matches of Text and steps to the next one; Answer gets how many there are.
    void FindText(const QString &Text, TFindDirection Direction, bool MatchCase,
                  const TFindAnswer &Answer);
    // Clears the marks that finding left.
    void StopFinding();
    double ZoomFactor() const;
    void SetZoomFactor(double Factor);

private:
    TEmbeddedWB &m_browser;
};
