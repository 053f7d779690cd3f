/*
 * Fills a completer with ranked address suggestions and paints each row as its title, its address
 * and a mark for its source. Matching is switched off by pointing the completion role at a role no
 * row holds, so the popup shows the rows in the order given. Choosing a row puts its UrlRole
 * address into the box through pathFromIndex.
 */
#include "platform/controls/AddressSuggestionList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

constexpr int VisibleRows = 10;
constexpr int Padding = 4;
// The role the completer would match what is typed against: no row has it, so the completer
// never picks a row by itself.
constexpr int NoMatchRole = Qt::UserRole + 3;

// A row as "title  address ... mark": the address and the mark in the dimmer colour.
class TSuggestionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString title = item.text;
        // The text is cleared so the style draws only the background, selection and focus, and the
        // texts below are drawn in their own colours.
        item.text.clear();
        const QWidget *view = item.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        const bool selected = item.state & QStyle::State_Selected;
        const QColor text =
            item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QColor dim = text;
        dim.setAlphaF(0.6f);
        const QString mark = TAddressSuggestionList::SourceMark(
            AddressSuggestions::Source(index.data(TAddressSuggestionList::SourceRole).toInt()));
        const QString url = index.data(TAddressSuggestionList::UrlRole).toString();
        const QFontMetrics &metrics = item.fontMetrics;

        QRect room = item.rect.adjusted(Padding, 0, -Padding, 0);
        painter->save();
        painter->setPen(dim);
        painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter, mark);
        // The mark is drawn against the right edge first; the room then shrinks by its width plus
        // two paddings, so neither the title nor the address runs into it.
        room.setRight(room.right() - metrics.horizontalAdvance(mark) - 2 * Padding);
        painter->setPen(text);
        // The title gets at most three fifths of the room left: with 300 pixels it gets 180, and
        // the address takes what remains after the shown title and two paddings.
        const QString shownTitle = metrics.elidedText(title, Qt::ElideRight, room.width() * 3 / 5);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shownTitle);
        // A row without a title shows its address as the title, so the address is not drawn a
        // second time.
        if (title != url) {
            room.setLeft(room.left() + metrics.horizontalAdvance(shownTitle) + 2 * Padding);
            painter->setPen(dim);
            painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(url, Qt::ElideRight, room.width()));
        }
        painter->restore();
    }
};

} // namespace

TAddressSuggestionList::TAddressSuggestionList(QObject *parent)
    : QCompleter(parent), m_rows(new QStandardItemModel(this))
{
    setModel(m_rows);
    setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    setCompletionRole(NoMatchRole);
    setMaxVisibleItems(VisibleRows);
    popup()->setItemDelegate(new TSuggestionDelegate(popup()));
}

QString TAddressSuggestionList::SourceMark(AddressSuggestions::Source Source)
{
    switch (Source) {
    case AddressSuggestions::Source::Favorite:
        return QStringLiteral("收藏");
    case AddressSuggestions::Source::History:
        return QStringLiteral("历史");
    case AddressSuggestions::Source::Typed:
        // Typed reaches the return after the switch, which also answers any value outside the
        // enum.
        break;
    }
    return QStringLiteral("键入");
}

void TAddressSuggestionList::SetSuggestions(
    const QList<AddressSuggestions::Suggestion> &Suggestions)
{
    // Every earlier row is dropped, so each call replaces the whole list.
    m_rows->clear();
    for (const AddressSuggestions::Suggestion &suggestion : Suggestions) {
        auto *row =
            new QStandardItem(suggestion.title.isEmpty() ? suggestion.url : suggestion.title);
        row->setData(suggestion.url, UrlRole);
        row->setData(int(suggestion.source), SourceRole);
        row->setData(suggestion.url, Qt::ToolTipRole);
        const QString spoken = suggestion.title.isEmpty()
            ? suggestion.url
            : suggestion.title + QLatin1Char(' ') + suggestion.url;
        // Screen readers hear the source mark first, then the title and address, or only the
        // address when there is no title.
        row->setData(QString(SourceMark(suggestion.source) + QStringLiteral("：") + spoken),
                     Qt::AccessibleTextRole);
        row->setEditable(false);
        m_rows->appendRow(row);
    }
}

QString TAddressSuggestionList::pathFromIndex(const QModelIndex &index) const
{
    // What goes into the address box when a row is chosen: its address, never the title it shows.
    return index.data(UrlRole).toString();
}
