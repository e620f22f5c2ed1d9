#pragma once

#include <QLineEdit>

#include <memory>
#include <optional>

class FKDCurrency;
class FKPreferencesCenter;

// A money field: shows its amount as its currency's formatter writes it, with or without cents
// as the preferences say, and reads back what the user typed. A text that is no amount reads as
// nothing, never as 0.
class PVTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit PVTextField(QWidget* parent = nullptr);

    // Follows these preferences from now on; not owned.
    void setPreferences(FKPreferencesCenter* preferences);
    // Amounts of this currency from now on (none: the base currency).
    void setCurrency(std::shared_ptr<FKDCurrency> currency);
    void setAmount(std::optional<double> amount);
    // The typed amount; nothing for an empty text or one that is no amount.
    std::optional<double> amount() const;

public slots:
    // Writes the amount again in the current format.
    void redraw();

private:
    FKPreferencesCenter* _preferences = nullptr;
    std::optional<double> _amount;
    std::shared_ptr<FKDCurrency> _currency;
};
