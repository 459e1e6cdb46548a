/*
 * Serves each cell's size from a cache, and asks the base delegate only on a miss.
 */
#include "app/window/GridCellDelegate.h"

namespace app {

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The room and the state are part of the key, so a cell given other room is measured anew.
    Key key{index.data(Qt::DisplayRole).toString(), option.rect.size(), int(option.state)};
    if (const auto known = m_sizes.constFind(key); known != m_sizes.cend())
        return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(std::move(key), size);
    return size;
}

}  // namespace app
