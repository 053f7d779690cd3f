#pragma once

#include "core/AddressSuggestions.h"

#include <QCompleter>

class QStandardItemModel;

// The list that opens under the address box as the person types: each suggestion's title and
// address, marked with where it comes from. The list comes ranked, so nothing in it is chosen by
// itself: Enter loads what was typed unless a row was picked with the arrow keys, and picking a
// row puts its address into the box.
class TAddressSuggestionList : public QCompleter
{
    Q_OBJECT

public:
    static constexpr int UrlRole = Qt::UserRole + 1;
    static constexpr int SourceRole = Qt::UserRole + 2;

    explicit TAddressSuggestionList(QObject *parent);

    void SetSuggestions(const QList<AddressSuggestions::Suggestion> &Suggestions);
    // "收藏", "历史" or "键入": the mark a row of this source carries.
    static QString SourceMark(AddressSuggestions::Source Source);

    QString pathFromIndex(const QModelIndex &index) const override;

private:
    QStandardItemModel *m_rows;
};
