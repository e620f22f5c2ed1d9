/*
 * Picks each cell's elide mode from its alignment, which the base call must fill in first.
 */
#include "FKElidingDelegate.h"

void FKElidingDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode =
        option->displayAlignment.testFlag(Qt::AlignRight) ? Qt::ElideLeft : Qt::ElideRight;
}
