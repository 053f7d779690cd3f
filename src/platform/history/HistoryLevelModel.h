#pragma once

#include "platform/history/HistorySource.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QPointer>

// One level of the browsing history as a list: the periods, the sites of a period, or the pages
// of a site in that period; or, while a search is on, the pages that match it. The level is
// read afresh from the source whenever the source changes.
class THistoryLevelModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum TLevel { lvPeriods, lvSites, lvPages, lvSearch };
    enum TRole { UrlRole = Qt::UserRole + 1, IsFolderRole };
    // How many matching pages a search lists at most.
    static constexpr int SearchLimit = 500;

    explicit THistoryLevelModel(THistorySource *Source, QObject *parent = nullptr);

    void SetPictures(const QIcon &Folder, const QIcon &Site, const QIcon &Page);

    TLevel Level() const { return m_level; }
    // Opens the folder entry at Row, one level deeper; for a page entry it returns the page's
    // address and stays.
    QString Open(int Row);
    // One level up; false at the top.
    bool Up();
    // Lists the pages matching Words; an empty text leaves the search for the level before it.
    void Search(const QString &Words);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Entry
    {
        QString caption;
        QString url; // pages only
        History::Period period; // periods and sites
        QString host; // sites only
        QDateTime lastVisit; // sites and pages
    };

    void Show(TLevel Level);
    void Reload();
    QList<Entry> Read() const;
    // Made only for the entry the pointer rests on: a level may hold tens of thousands.
    QString Hint(const Entry &Item) const;
    static Entry PeriodEntry(const History::Period &Period);
    Entry SiteEntry(const History::Site &Site) const;
    static Entry PageEntry(const History::Page &Page);

    QPointer<THistorySource> m_source;
    TLevel m_level = lvPeriods;
    TLevel m_levelBeforeSearch = lvPeriods;
    History::Period m_period;
    QString m_host;
    QString m_searchWords;
    QList<Entry> m_entries;
    QIcon m_folderPicture;
    QIcon m_sitePicture;
    QIcon m_pagePicture;
};
