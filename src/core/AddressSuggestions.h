#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the address box offers under what is being typed: the addresses typed earlier in this
// run that begin with it, then the favorites and the pages of the history that hold every word
// of it, the best first.
namespace AddressSuggestions {

enum class Source { Typed, Favorite, History };

struct Suggestion
{
    Source source = Source::History;
    QString title;
    QString url;
    int visitCount = 0;
    QDateTime lastVisit; // invalid for one never visited
};

// The words of Text, split at white space.
QStringList Words(const QString &Text);
// Whether each of Words is in Title or in Url, ignoring case.
bool Matches(const QStringList &Words, const QString &Title, const QString &Url);

// The typed addresses that begin with Text (ignoring case) first, as typed; then the others, each
// address once (a favorite takes the visits of its page in the history), ranked by how well Text
// meets them: at the start of the address past its scheme and "www.", then at the start of a word
// of the title or the address, then anywhere; a favorite before a page of the history that is met
// as well, and the pages most often and most lately visited before the others. At most Limit.
QList<Suggestion> Rank(const QString &Text, const QList<Suggestion> &Candidates,
                       const QDateTime &Now, int Limit);

} // namespace AddressSuggestions
