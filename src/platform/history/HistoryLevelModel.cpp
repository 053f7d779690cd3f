/*
 * Presents a history source as a flat list, one level at a time: periods, then the sites of a
 * chosen period, then that site's pages, with a search level beside them. Open on a folder row
 * stores the period or host that Read later hands to the source. Up and an empty search step back.
 * Each level change and each Changed signal from the source rebuilds every row through a model
 * reset.
 */
#include "platform/history/HistoryLevelModel.h"

namespace {

QString ShownTime(const QDateTime &Time)
{
    return Time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

THistoryLevelModel::THistoryLevelModel(THistorySource *Source, QObject *parent)
    : QAbstractListModel(parent), m_source(Source)
{
    // With no source, Read returns nothing, so the list stays empty and nothing triggers a reload.
    if (Source)
        connect(Source, &THistorySource::Changed, this, &THistoryLevelModel::Reload);
    Show(lvPeriods);
}

void THistoryLevelModel::SetPictures(const QIcon &Folder, const QIcon &Site, const QIcon &Page)
{
    m_folderPicture = Folder;
    m_sitePicture = Site;
    m_pagePicture = Page;
    // Only the decoration changes, so no reset is needed. With no rows there is no valid range to
    // report.
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

QString THistoryLevelModel::Open(int Row)
{
    if (Row < 0 || Row >= m_entries.size())
        return QString();
    const Entry entry = m_entries.at(Row);
    // Period and site rows are folders: opening one stores its key, descends, and returns an empty
    // address. Only page and search rows yield an address.
    switch (m_level) {
    case lvPeriods:
        m_period = entry.period;
        Show(lvSites);
        return QString();
    case lvSites:
        m_host = entry.host;
        Show(lvPages);
        return QString();
    case lvPages:
    case lvSearch:
        return entry.url;
    }
    return QString();
}

bool THistoryLevelModel::Up()
{
    switch (m_level) {
    case lvPeriods:
        return false;
    case lvSites:
        Show(lvPeriods);
        return true;
    case lvPages:
        Show(lvSites);
        return true;
    // Leaving search goes through Search with no words, which restores the level shown before it.
    case lvSearch:
        Search(QString());
        return true;
    }
    return false;
}

void THistoryLevelModel::Search(const QString &Words)
{
    // Trims the words and collapses inner runs of whitespace, so a query made only of spaces
    // counts as empty.
    m_searchWords = Words.simplified();
    if (!m_searchWords.isEmpty()) {
        // Remembered only on entering search, so changing the words keeps the level to return to.
        // For example, from sites, searching twice and then clearing returns to sites, with
        // m_period and m_host unchanged.
        if (m_level != lvSearch)
            m_levelBeforeSearch = m_level;
        Show(lvSearch);
    } else if (m_level == lvSearch) {
        Show(m_levelBeforeSearch);
    }
}

void THistoryLevelModel::Show(TLevel Level)
{
    // The level is set inside the reset, so views never pair the new level, which picks icons and
    // tooltips, with the old rows.
    beginResetModel();
    m_level = Level;
    m_entries = Read();
    endResetModel();
}

void THistoryLevelModel::Reload()
{
    // A period or site that lost its last visit (cleared, or too old now) leaves nothing to show
    // at its level: the list goes back to the top rather than stay on an empty folder.
    QList<Entry> entries = Read();
    // Only the sites and pages levels fall back. An empty periods or search list stays as it is.
    const bool folderEmptied = entries.isEmpty() && (m_level == lvSites || m_level == lvPages);
    beginResetModel();
    if (folderEmptied) {
        m_level = lvPeriods;
        // Read again because Read follows m_level. m_period and m_host keep their old values until
        // a row is opened.
        entries = Read();
    }
    m_entries = entries;
    endResetModel();
}

QList<THistoryLevelModel::Entry> THistoryLevelModel::Read() const
{
    QList<Entry> entries;
    if (!m_source)
        return entries;
    switch (m_level) {
    case lvPeriods:
        for (const History::Period &period : m_source->Periods())
            entries.append(PeriodEntry(period));
        break;
    case lvSites:
        for (const History::Site &site : m_source->Sites(m_period))
            entries.append(SiteEntry(site));
        break;
    case lvPages:
        for (const History::Page &page : m_source->Pages(m_period, m_host))
            entries.append(PageEntry(page));
        break;
    case lvSearch:
        for (const History::Page &page : m_source->Search(m_searchWords, SearchLimit))
            entries.append(PageEntry(page));
        break;
    }
    return entries;
}

THistoryLevelModel::Entry THistoryLevelModel::PeriodEntry(const History::Period &Period)
{
    Entry entry;
    entry.caption = Period.caption;
    entry.period = Period;
    return entry;
}

THistoryLevelModel::Entry THistoryLevelModel::SiteEntry(const History::Site &Site) const
{
    Entry entry;
    // Local files have no host; they are grouped as the history folder always showed them.
    entry.caption = Site.host.isEmpty() ? QStringLiteral("我的电脑") : Site.host;
    entry.period = m_period;
    entry.host = Site.host;
    entry.lastVisit = Site.lastVisit;
    return entry;
}

THistoryLevelModel::Entry THistoryLevelModel::PageEntry(const History::Page &Page)
{
    Entry entry;
    entry.caption = Page.title.isEmpty() ? Page.url : Page.title;
    entry.url = Page.url;
    entry.lastVisit = Page.lastVisit;
    return entry;
}

QString THistoryLevelModel::Hint(const Entry &Item) const
{
    const QString lastVisit = QStringLiteral("上次访问：") + ShownTime(Item.lastVisit);
    switch (m_level) {
    case lvPeriods: {
        const QString format = QStringLiteral("yyyy-MM-dd");
        const History::Period &period = Item.period;
        // A one-day period shows a single date; a longer one shows its first and last dates
        // joined.
        return period.first == period.last
            ? period.first.toString(format)
            : period.first.toString(format) + QStringLiteral(" 至 ") + period.last.toString(format);
    }
    case lvSites:
        return lastVisit;
    case lvPages:
    case lvSearch:
        return Item.url + QLatin1Char('\n') + lastVisit;
    }
    return QString();
}

int THistoryLevelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant THistoryLevelModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes from other models, rows out of range, and child indexes before m_entries is
    // touched.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    const bool isPage = m_level == lvPages || m_level == lvSearch;
    switch (role) {
    case Qt::DisplayRole:
        return entry.caption;
    case Qt::ToolTipRole:
        return Hint(entry);
    case Qt::DecorationRole:
        // The icon follows the level, not the row: pages and search results get the page picture,
        // sites the site picture, and periods the folder picture.
        return isPage ? m_pagePicture : m_level == lvSites ? m_sitePicture : m_folderPicture;
    case UrlRole:
        return entry.url;
    case IsFolderRole:
        return !isPage;
    default:
        return QVariant();
    }
}
