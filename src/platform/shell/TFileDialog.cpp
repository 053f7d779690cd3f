#include "platform/shell/TFileDialog.h"

#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The column where QFileSystemModel gives the time a file was last changed.
constexpr int ModifiedColumn = 3;

class TInterfaceDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &Index, int Role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (Role != Qt::DisplayRole || Index.column() != ModifiedColumn || !files)
            return QIdentityProxyModel::data(Index, Role);
        return QLocale().toString(files->lastModified(mapToSource(Index)), QLocale::ShortFormat);
    }
};

} // namespace

TFileDialog::TFileDialog(QWidget *Parent, const QString &Caption) : QFileDialog(Parent, Caption)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new TInterfaceDates(this));
}
