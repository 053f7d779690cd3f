#pragma once

#include "page/PageContent.h"
#include "page/U_WebForm.h"

#include <QPointer>

#include <QToolBar>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class TPageList;

// The main window's find bar: finds text in the page in front as it is typed, steps to the next
// or previous match and shows which match is current out of how many. Closing it clears the
// marks the search left in the page.
class TFindBar : public QToolBar
{
    Q_OBJECT

public:
    static constexpr auto NoMatchText = "无匹配";

    // Frame is where the pages are shown: a page coming to the front is searched afresh.
    TFindBar(TPageList &Pages, QMdiArea *Frame, QWidget *parent);

    // Shows the bar with the keyboard focus in its field, and searches again for what it holds.
    void Open();
    // Hides the bar and clears the marks of the search in its page.
    void Close();

    QLineEdit *Field() const { return m_field; }
    QString ResultText() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Find(TPageContent::TFindDirection Direction);
    void Restart();
    void StopFinding();
    void ShowResult(const TPageContent::TFindResult &Result);
    void ShowNoMatch(bool NoMatch);

    TPageList &m_pages;
    QLineEdit *m_field;
    QAction *m_matchCase;
    QLabel *m_result;
    // The page the search runs in, which may close at any time.
    QPointer<TFrmWeb> m_searched;
    // Only the answer to the latest request is shown: an older one may arrive after it.
    int m_request = 0;
};
