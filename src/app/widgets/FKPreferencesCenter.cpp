/*
 * Answers display questions by reading the stored defaults on each call, so a changed preference
 * needs no cache to be cleared, just updateForPrefs to announce it.
 */
#include "FKPreferencesCenter.h"

#include "FKDisplayPreferences.h"
#include "FKDisplayStyle.h"
#include "FKMoneyFormatter.h"
#include "UserDefaults.h"

FKPreferencesCenter::FKPreferencesCenter(UserDefaults& defaults, QObject* parent)
    : QObject(parent), _defaults(defaults) {}

QFont FKPreferencesCenter::preferredFont() const {
    return FKDisplayStyle::preferredFont(FKDisplayPreferences::read(_defaults));
}

std::pair<QColor, QColor> FKPreferencesCenter::rowColors(const QPalette& palette) const {
    return FKDisplayStyle::rowColors(FKDisplayPreferences::read(_defaults), palette);
}

bool FKPreferencesCenter::showDecimals() const {
    return FKDisplayPreferences::read(_defaults).showDecimals;
}

int FKPreferencesCenter::numberFormat() const {
    return static_cast<int>(_defaults.integerForKey(FKMoneyFormatter::kNumberFormatKey));
}

void FKPreferencesCenter::updateForPrefs() {
    // Runs before the signal, so that listeners redrawing on it find the new balances. Without an
    // updater only the signal goes out.
    if (_updateBalances) _updateBalances();
    emit preferencesChanged();
}
