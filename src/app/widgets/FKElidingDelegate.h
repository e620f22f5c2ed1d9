#pragma once

#include <QStyledItemDelegate>

// Cuts a text that does not fit at its end, but a right-aligned one (an amount) at its start, so
// that an amount keeps its last digits and a name its first letters.
class FKElidingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
