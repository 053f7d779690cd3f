#include "app/commands/FindCommands.h"

#include "app/dialogs/FindBar.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "page/PageContent.h"
#include "platform/shell/ErrorReport.h"

#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QPointer>

namespace {

// Wraps every occurrence of the text, whatever its case, in a highlight span, and scrolls the
// last one into view. Only text nodes are split, so markup, attributes and the text of scripts,
// styles and edit fields stay as they were; text inside earlier highlights is not wrapped again.
// Gives the number of occurrences, or -1 for a document without a body.
const auto HighlightScript = QStringLiteral(R"js(
(function (text) {
    var style = 'background-color: Lime; font-weight: bolder;';
    var body = document.body;
    if (!body)
        return -1;
    var skipped = { SCRIPT: true, STYLE: true, TEXTAREA: true };
    function accept(node) {
        var parent = node.parentNode;
        if (skipped[parent.nodeName])
            return NodeFilter.FILTER_REJECT;
        if (parent.nodeName === 'SPAN' && parent.getAttribute('style') === style)
            return NodeFilter.FILTER_REJECT;
        return NodeFilter.FILTER_ACCEPT;
    }
    var walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT, { acceptNode: accept });
    var nodes = [];
    while (walker.nextNode())
        nodes.push(walker.currentNode);
    var pattern = new RegExp(text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'gi');
    var last = null;
    var count = 0;
    nodes.forEach(function (node) {
        var data = node.data;
        var pieces = document.createDocumentFragment();
        var from = 0;
        var match;
        pattern.lastIndex = 0;
        while ((match = pattern.exec(data)) !== null) {
            pieces.appendChild(document.createTextNode(data.slice(from, match.index)));
            last = document.createElement('span');
            last.setAttribute('style', style);
            last.textContent = match[0];
            pieces.appendChild(last);
            from = match.index + match[0].length;
            ++count;
        }
        if (from === 0)
            return;
        pieces.appendChild(document.createTextNode(data.slice(from)));
        node.parentNode.replaceChild(pieces, node);
    });
    if (last)
        last.scrollIntoView(true);
    return count;
})
)js");

} // namespace

TFindCommands::TFindCommands(const TCommands &Commands, TPageList &Pages, QMdiArea *Frame,
                             QMainWindow *Window)
    : QObject(Window),
      m_pages(Pages),
      m_window(Window),
      m_findBar(new TFindBar(Pages, Frame, Window))
{
    // A row of its own at the bottom, between the pages and the tab strip.
    Window->addToolBarBreak(Qt::BottomToolBarArea);
    Window->addToolBar(Qt::BottomToolBarArea, m_findBar);
    Commands.OnExecute(TCommandId::Ac_Search, this, [this] {
        if (m_pages.ActivePage())
            m_findBar->Open();
    });
    Commands.OnExecute(TCommandId::Ac_HighLight, this, [this] {
        if (TFrmWeb *page = m_pages.ActivePage())
            Ac_HighLightExecute(page);
    });
}

void TFindCommands::Ac_HighLightExecute(TFrmWeb *Page)
{
    // The prompt runs its own event loop, in which the page may close.
    const QPointer<TFrmWeb> page(Page);
    bool ok = false;
    const QString text = QInputDialog::getText(m_window, QString::fromUtf8(HighlightCaption),
                                               QString::fromUtf8(HighlightPrompt),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty() || !page)
        return;
    // Tied to the page, the wait ends with it if the page closes first.
    page->WhenLoaded(page, [page, text] { Highlight(page, text); });
}

void TFindCommands::Highlight(TFrmWeb *Page, const QString &Text)
{
    // The text reaches the script as a JSON value, never as script source.
    const QString argument =
        QString::fromUtf8(QJsonDocument(QJsonArray{Text}).toJson(QJsonDocument::Compact));
    // Run apart from the page's own scripts, so it works also where they are switched off.
    Page->Content().RunOwnScript(HighlightScript + QStringLiteral(".apply(null, %1)").arg(argument),
                                 [](const QVariant &Count) {
                                     if (Count.toInt() < 0)
                                         ErrorReport::Show(
                                             QStringLiteral("这个网页没有可以高亮显示的正文。"));
                                 });
}
