/*
 * Answers the text, alignment and colour roles for one amount; zero keeps the default colour,
 * since only amounts below it turn red.
 */
#include "FKMoneyCell.h"

#include "QtText.h"

#include <QBrush>

QVariant FKMoneyCell::data(FKMoney money, int role) {
    switch (role) {
    case Qt::DisplayRole:
        return toQString(money);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (money.amount() < 0) return QBrush(Qt::red);
        return {};
    default:
        return {};
    }
}
