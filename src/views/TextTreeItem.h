#pragma once

#include <QStringList>
#include <QTreeWidgetItem>

namespace zazudi::views {

// The items of a read-only tree of texts (a node with `text` and `children`), made in one go so that
// the widget takes the whole tree with one insertion.
template <typename Node>
QTreeWidgetItem* textTreeItem(const Node& node) {
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(node.text)});
    for (const Node& child : node.children) item->addChild(textTreeItem(child));
    return item;
}

} // namespace zazudi::views
