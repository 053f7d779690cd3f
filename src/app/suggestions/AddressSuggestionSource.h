#pragma once

#include "core/AddressSuggestions.h"
#include "platform/favorites/FavoritesIndex.h"

#include <QObject>

class THistoryStore;
class TIEAddress;

// Gives the address box its suggestions from the pages of the history and the favorites, and
// has the box look again when the favorites change under a list on show.
class TAddressSuggestionSource : public QObject
{
public:
    // History may be null: the favorites alone are suggested then.
    TAddressSuggestionSource(TIEAddress &Box, THistoryStore *History, const QString &FavoritesPath,
                             int FavoritesDelayMs, QObject *parent);

    QList<AddressSuggestions::Suggestion> Candidates(const QStringList &Words);
    TFavoritesIndex &Favorites() { return m_favorites; }

private:
    THistoryStore *m_history;
    TFavoritesIndex m_favorites;
};
