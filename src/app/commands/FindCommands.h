#pragma once

#include <QObject>

class QMainWindow;
class QString;
class QMdiArea;
class TCommands;
class TFindBar;
class TFrmWeb;
class TPageList;

// Finding text in the page in front with the main window's find bar, and highlighting every
// occurrence of a text in it. Both do nothing without a page.
class TFindCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr auto HighlightCaption = "高亮显示";
    static constexpr auto HighlightPrompt = "请输入搜索的字符：";

    // The find bar goes into Window, below the pages shown in Frame.
    TFindCommands(const TCommands &Commands, TPageList &Pages, QMdiArea *Frame,
                  QMainWindow *Window);

private:
    void Ac_HighLightExecute(TFrmWeb *Page);
    static void Highlight(TFrmWeb *Page, const QString &Text);

    TPageList &m_pages;
    QMainWindow *m_window;
    TFindBar *m_findBar;
};
