#pragma once

#include <QTreeView>

class TFavoritesModel;

// The favorites tree as the side bar shows it: a double click runs the node, nothing is edited
// in place, and the root stays open after every reload.
class TFavoritesTreeView : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int Indent = 19;

    explicit TFavoritesTreeView(TFavoritesModel *Tree, QWidget *parent = nullptr);

    TFavoritesModel *Tree() const { return m_tree; }

private:
    TFavoritesModel *m_tree;
};
