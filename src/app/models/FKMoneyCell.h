#pragma once

#include "FKMoney.h"

#include <QVariant>

// A money cell as the register shows it: the signed amount in its currency, right-aligned, red when
// negative.
class FKMoneyCell {
public:
    // The cell's value for `role`; nothing for the roles it does not answer.
    static QVariant data(FKMoney money, int role);
};
