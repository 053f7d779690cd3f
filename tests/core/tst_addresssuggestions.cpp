/*
 * Checks AddressSuggestions::Rank, which takes the typed text, candidates from typed addresses,
 * favorites and history, a current time and a limit, and returns the suggestions to show in order.
 * The helpers build one candidate per source, with history pages dated a number of days before the
 * shared Now, and Urls reduces a result to its addresses so each case compares one list. The
 * data-driven rank cases cover the kind of match, the source, visits and their age, word matching,
 * duplicates and blank text. Two further tests cover a favorite merged with its page and the cut
 * at the limit.
 */
#include "core/AddressSuggestions.h"

#include <QtTest>

using AddressSuggestions::Source;
using AddressSuggestions::Suggestion;

// The order of what the address box suggests, from candidates as the sources give them.
class TestAddressSuggestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rank_data();
    void rank();
    void aFavoriteTakesTheVisitsOfItsPage();
    void atMostTheLimit();
};

namespace {

// A fixed instant, so every run sees the same age for each visited page; Page subtracts its days
// from it and each Rank call passes it as the current time.
const QDateTime Now = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

Suggestion Typed(const QString &Url)
{
    // Typed addresses carry no title, no visits and no visit time, so only the address can match.
    return {Source::Typed, QString(), Url, 0, QDateTime()};
}

Suggestion Favorite(const QString &Title, const QString &Url)
{
    return {Source::Favorite, Title, Url, 0, QDateTime()};
}

Suggestion Page(const QString &Title, const QString &Url, int Visits, int DaysAgo)
{
    return {Source::History, Title, Url, Visits, Now.addDays(-DaysAgo)};
}

QStringList Urls(const QList<Suggestion> &Suggestions)
{
    QStringList urls;
    for (const Suggestion &suggestion : Suggestions)
        urls.append(suggestion.url);
    return urls;
}

} // namespace

void TestAddressSuggestions::rank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Suggestion>>("candidates");
    QTest::addColumn<QStringList>("expected");

    const QString docs = QStringLiteral("https://docs.python.org/3/");
    const QString wiki = QStringLiteral("https://zh.wikipedia.org/wiki/Python");
    const QString blog = QStringLiteral("https://blog.example/learning-python");
    const QString mail = QStringLiteral("https://mail.example/inbox");

    QTest::newRow("typed addresses that begin with the text come first, as typed")
        << QStringLiteral("https://d")
        << QList<Suggestion>{Page(QStringLiteral("Python 文档"), docs, 90, 0),
                             Typed(QStringLiteral("https://dict.example/")), Typed(mail),
                             Typed(QStringLiteral("https://Dev.example/"))}
        << QStringList{QStringLiteral("https://dict.example/"),
                       QStringLiteral("https://Dev.example/"), docs};
    QTest::newRow("the start of the address past scheme and www beats a word, a word beats inside")
        << QStringLiteral("py")
        << QList<Suggestion>{Page(QStringLiteral("Happy days"), mail, 500, 0),
                             Page(QStringLiteral("Python"), wiki, 50, 0),
                             Page(QStringLiteral("Docs"), QStringLiteral("https://www.pypi.org/"),
                                  1, 0)}
        << QStringList{QStringLiteral("https://www.pypi.org/"), wiki, mail};
    // The favorite comes first although the matching page has 300 visits.
    QTest::newRow("a favorite before a page met as well")
        << QStringLiteral("python")
        << QList<Suggestion>{Page(QStringLiteral("Learning Python"), blog, 300, 0),
                             Favorite(QStringLiteral("维基 Python"), wiki)}
        << QStringList{wiki, blog};
    // Older visits count for less. 40 visits from 200 days ago fall behind 10 from a day ago, but
    // they still beat 3 from today.
    QTest::newRow("more visits, and more recent ones, first")
        << QStringLiteral("example")
        << QList<Suggestion>{Page(QString(), QStringLiteral("https://a.example/"), 40, 200),
                             Page(QString(), QStringLiteral("https://b.example/"), 10, 1),
                             Page(QString(), QStringLiteral("https://c.example/"), 3, 0)}
        << QStringList{QStringLiteral("https://b.example/"), QStringLiteral("https://a.example/"),
                       QStringLiteral("https://c.example/")};
    // Each word must be found, in the title or the address. The favorite titled only "Python"
    // lacks "文档" and is left out. Of the two that match, 9 visits put the blog ahead of 1.
    QTest::newRow("every word, in the title or the address, ignoring case")
        << QStringLiteral("PYTHON 文档")
        << QList<Suggestion>{Page(QStringLiteral("Python 文档"), docs, 1, 0),
                             Page(QStringLiteral("文档"), blog, 9, 0),
                             Favorite(QStringLiteral("Python"), wiki)}
        << QStringList{blog, docs};
    // The typed entry and the history page share an address, so the result holds that address
    // once.
    QTest::newRow("an address typed and visited shows once, as typed")
        << QStringLiteral("https://docs")
        << QList<Suggestion>{Typed(docs), Page(QStringLiteral("Python 文档"), docs, 9, 0)}
        << QStringList{docs};
    // Text of only spaces gives an empty list, even with typed and favorite candidates present.
    QTest::newRow("nothing typed, nothing suggested")
        << QStringLiteral("  ") << QList<Suggestion>{Typed(docs), Favorite(QString(), wiki)}
        << QStringList();
}

void TestAddressSuggestions::rank()
{
    QFETCH(QString, text);
    QFETCH(QList<Suggestion>, candidates);
    QFETCH(QStringList, expected);
    // Every case passes a limit of 10, above any case's candidate count, so no row is cut.
    QCOMPARE(Urls(AddressSuggestions::Rank(text, candidates, Now, 10)), expected);
}

void TestAddressSuggestions::aFavoriteTakesTheVisitsOfItsPage()
{
    const QString url = QStringLiteral("https://news.example/");
    // The page and the favorite share one address.
    const QList<Suggestion> ranked = AddressSuggestions::Rank(
        QStringLiteral("news"),
        {Page(QStringLiteral("page title"), url, 12, 2), Favorite(QStringLiteral("新闻"), url)},
        Now, 10);
    // The two candidates merge into one entry. It keeps the favorite's source and title but takes
    // the page's visit count and last visit.
    QCOMPARE(ranked.size(), 1);
    QCOMPARE(ranked.first().source, Source::Favorite);
    QCOMPARE(ranked.first().title, QStringLiteral("新闻"));
    QCOMPARE(ranked.first().visitCount, 12);
    QCOMPARE(ranked.first().lastVisit, Now.addDays(-2));
}

void TestAddressSuggestions::atMostTheLimit()
{
    QList<Suggestion> candidates{Typed(QStringLiteral("https://t1.example/")),
                                 Typed(QStringLiteral("https://t2.example/"))};
    // Pages p0 to p19 get i visits each, all dated today, so a higher number means more visits.
    for (int i = 0; i < 20; ++i)
        candidates.append(Page(QString(), QStringLiteral("https://p%1.example/").arg(i), i, 0));
    const QList<Suggestion> ranked =
        AddressSuggestions::Rank(QStringLiteral("https://"), candidates, Now, 5);
    // With a limit of 5, both typed addresses lead. Only the three most visited pages, p19, p18
    // and p17, fill the remaining places.
    QCOMPARE(
        Urls(ranked),
        (QStringList{QStringLiteral("https://t1.example/"), QStringLiteral("https://t2.example/"),
                     QStringLiteral("https://p19.example/"), QStringLiteral("https://p18.example/"),
                     QStringLiteral("https://p17.example/")}));
}

QTEST_GUILESS_MAIN(TestAddressSuggestions)
#include "tst_addresssuggestions.moc"
