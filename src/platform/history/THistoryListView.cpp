/*
 * Builds the history panel: a search field above a list that shows a THistoryLevelModel, and turns
 * typing, clicks and keys into model calls. Typing runs a search. Activating an entry either opens
 * the next level or, for a page, emits URLSelected. Backspace in the list and GoUp go back a
 * level. After each change of level, the first entry becomes current.
 */
#include "platform/history/THistoryListView.h"

#include "platform/history/HistoryLevelModel.h"
#include "platform/shell/ThemePicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The entry under the pointer is underlined, as a link is.
class HotTrackDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        // State_MouseOver reaches the delegate because mouse tracking is turned on for the list,
        // so the underline follows the pointer.
        if (Option->state & QStyle::State_MouseOver)
            Option->font.setUnderline(true);
    }
};

} // namespace

THistoryListView::THistoryListView(THistorySource *Source, QWidget *parent)
    : QWidget(parent),
      m_model(new THistoryLevelModel(Source, this)),
      m_search(new QLineEdit(this)),
      m_list(new QListView(this))
{
    m_model->SetPictures(ThemePicture("folder", QStyle::SP_DirIcon),
                         ThemePicture("network-server", QStyle::SP_DriveNetIcon),
                         ThemePicture("text-html", QStyle::SP_FileIcon));

    m_search->setObjectName(QStringLiteral("historySearch"));
    m_search->setPlaceholderText(QStringLiteral("搜索历史记录"));
    m_search->setClearButtonEnabled(true);
    // The filter takes Esc and Down in the field; see eventFilter.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &Text) {
        // Each change of the text, one keystroke at a time, queries the source again.
        m_model->Search(Text);
        ShowFirstEntry();
    });

    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row height serves for every row, so a level of tens of thousands of entries is not
    // measured row by row.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setItemDelegate(new HotTrackDelegate(m_list));
    m_list->installEventFilter(this);
    connect(m_list, &QListView::activated, this, &THistoryListView::OpenEntry);
    // entered fires over an entry and viewportEntered over empty space, so the hand cursor shows
    // only over entries.
    connect(m_list, &QListView::entered, this,
            [this] { m_list->viewport()->setCursor(Qt::PointingHandCursor); });
    connect(m_list, &QListView::viewportEntered, this,
            [this] { m_list->viewport()->unsetCursor(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_search);
    layout->addWidget(m_list);
}

bool THistoryListView::GoUp()
{
    const bool wasSearch = m_model->Level() == THistoryLevelModel::lvSearch;
    if (wasSearch) {
        m_search->clear(); // leaves the search through textChanged
        // Leaving a search counts as going up, so it returns true and never beeps.
        return true;
    }
    if (!m_model->Up()) {
        QApplication::beep();
        return false;
    }
    ShowFirstEntry();
    return true;
}

bool THistoryListView::eventFilter(QObject *Watched, QEvent *Event)
{
    // ShortcutOverride arrives before the key press. Accepting it keeps a window shortcut on the
    // same key from taking Esc, and the key press that follows does the clearing.
    const bool shortcutAsked = Event->type() == QEvent::ShortcutOverride;
    if (Event->type() != QEvent::KeyPress && !shortcutAsked)
        return false;
    const int key = static_cast<QKeyEvent *>(Event)->key();
    // Esc in a search is the field's own, not the window's "停止".
    if (Watched == m_search && key == Qt::Key_Escape && !m_search->text().isEmpty()) {
        Event->accept();
        if (!shortcutAsked)
            m_search->clear();
        return true;
    }
    // Every other key is left to the window's shortcuts.
    if (shortcutAsked)
        return false;
    if (Watched == m_list && key == Qt::Key_Backspace) {
        GoUp();
        return true;
    }
    if (Watched == m_search && key == Qt::Key_Down) {
        m_list->setFocus();
        return true;
    }
    return false;
}

void THistoryListView::OpenEntry(const QModelIndex &Index)
{
    const QString url = m_model->Open(Index.row());
    // An empty address means a folder entry was opened, so the new level is shown from its first
    // entry.
    if (!url.isEmpty())
        Q_EMIT URLSelected(url);
    else
        ShowFirstEntry();
}

void THistoryListView::ShowFirstEntry()
{
    // After a change of level the keyboard goes on from the first entry, so Enter opens it.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0));
}
