#include "platform/shell/TFileDialog.h"

#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The columns where QFileSystemModel gives a file's size and the time it was last changed.
constexpr int SizeColumn = 1;
constexpr int ModifiedColumn = 3;

class TInterfaceDates : public QIdentityProxyModel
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
    setProxyModel(new TInterfaceDates(this));
}
