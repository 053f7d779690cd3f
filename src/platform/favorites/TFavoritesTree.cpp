/*
 * Shows the favorites model as a read-only tree: a double click goes to the model's Activate, and
 * the root is expanded now and after every model reset.
 */
#include "platform/favorites/TFavoritesTree.h"

#include "platform/favorites/FavoritesModel.h"

TFavoritesTreeView::TFavoritesTreeView(TFavoritesModel *Tree, QWidget *parent)
    : QTreeView(parent), m_tree(Tree)
{
    setModel(Tree);
    setHeaderHidden(true);
    setIndentation(Indent);
    setEditTriggers(NoEditTriggers);
    connect(this, &QTreeView::doubleClicked, Tree, &TFavoritesModel::Activate);
    const auto openRoot = [this] { expand(m_tree->Root()); };
    connect(Tree, &QAbstractItemModel::modelReset, this, openRoot);
    openRoot();
}
