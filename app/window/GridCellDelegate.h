#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

namespace app {

// The grid's cells, drawn as any view draws them; the size a cell's text needs is worked out once
// per text (a large list repeats its fragments, intents and administrations at every row), so
// that fitting the columns to their contents costs a look-up where the text was met before.
// Every cell of the grid has the same font and style: the size depends on the text and the
// room the view gives it alone.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Forgets the sizes worked out (another database's texts, or another font).
    void forget() { m_sizes.clear(); }

private:
    struct Key {
        QString text;
        QSize room;
        int state;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, key.text, key.room.width(), key.room.height(), key.state);
    }
    mutable QHash<Key, QSize> m_sizes;
};

}  // namespace app
