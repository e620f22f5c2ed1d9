/*
 * Writes the amount last set as text whenever the amount, the currency or the preferences change.
 * Reading goes the other way: amount() parses the text as it stands, in the preferences' number
 * format.
 */
#include "PVTextField.h"

#include "FKMoney.h"
#include "FKMoneyFormatter.h"
#include "FKPreferencesCenter.h"
#include "QtText.h"
#include "UserDefaults.h"

PVTextField::PVTextField(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PVTextField::setPreferences(FKPreferencesCenter* preferences) {
    // Drops the old connection first, so that the field neither follows the former preferences nor
    // redraws twice when the same ones are set again.
    if (_preferences) disconnect(_preferences, nullptr, this, nullptr);
    _preferences = preferences;
    if (preferences)
        connect(preferences, &FKPreferencesCenter::preferencesChanged, this, &PVTextField::redraw);
    redraw();
}

void PVTextField::setCurrency(std::shared_ptr<FKDCurrency> currency) {
    _currency = std::move(currency);
    redraw();
}

void PVTextField::setAmount(std::optional<double> amount) {
    _amount = amount;
    redraw();
}

std::optional<double> PVTextField::amount() const {
    int numberFormat = _preferences ? _preferences->numberFormat() : 0;
    return FKMoneyFormatter::parse(toStdString(text()), numberFormat);
}

void PVTextField::redraw() {
    if (!_amount) {
        clear();
        return;
    }
    FKMoney money = FKMoney::moneyWithAmount(*_amount, _currency);
    setText(toQString(money));
}
