#include "platform/shell/TFileDialog.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

namespace {

// The columns where QFileSystemModel gives a file's size and the time it was last changed.
constexpr int SizeColumn = 1;
constexpr int ModifiedColumn = 3;

// The dialog's list with its dates and sizes written in the interface's locale.
class TInterfaceLocale : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &Index, int Role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        const QModelIndex file = mapToSource(Index);
        if (Role == Qt::DisplayRole && files && Index.column() == ModifiedColumn)
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        if (Role == Qt::DisplayRole && files && Index.column() == SizeColumn && !files->isDir(file))
            return QLocale().formattedDataSize(files->size(file));
        return QIdentityProxyModel::data(Index, Role);
    }
};

} // namespace

TFileDialog::TFileDialog(QWidget *Parent, const QString &Caption) : QFileDialog(Parent, Caption)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new TInterfaceLocale(this));
    // The list's columns start narrower than a date: it would show as "2026/1… 12:05".
    if (auto *list = findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QString longest =
            QLocale().toString(QDateTime(QDate(2026, 12, 31), QTime(23, 59)), QLocale::ShortFormat);
        // The header's margins on both sides, and as much again for the item's own.
        const int margins = 4 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list);
        list->header()->resizeSection(ModifiedColumn,
                                      list->fontMetrics().horizontalAdvance(longest) + margins);
    }
}
