#pragma once

#include "platform/history/HistorySource.h"

#include <QWidget>

class QLineEdit;
class QListView;
class QModelIndex;
class THistoryLevelModel;

// The history list: one level of the browsing history at a time (periods, then the sites of a
// period, then the pages of a site), in one column, with a search field above it that lists the
// matching pages of every period while the person types.
class THistoryListView : public QWidget
{
    Q_OBJECT

public:
    explicit THistoryListView(THistorySource *Source, QWidget *parent = nullptr);

    // One level up, or out of a search; beeps and returns false at the top.
    bool GoUp();

    QListView *List() const { return m_list; }
    QLineEdit *SearchField() const { return m_search; }
    THistoryLevelModel *Model() const { return m_model; }

Q_SIGNALS:
    // A page entry was chosen (double click or Enter).
    void URLSelected(const QString &Url);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void OpenEntry(const QModelIndex &Index);
    void ShowFirstEntry();

    THistoryLevelModel *m_model;
    QLineEdit *m_search;
    QListView *m_list;
};
