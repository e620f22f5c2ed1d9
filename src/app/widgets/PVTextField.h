#pragma once

#include <QLineEdit>

#include <optional>

class FKPreferencesCenter;

// A money field: shows its amount as the base currency's formatter writes it, with or without cents
// as the preferences say, and reads back what the user typed. A text that is no amount reads as
// nothing, never as 0.
class PVTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit PVTextField(QWidget* parent = nullptr);

    // Follows these preferences from now on; not owned.
    void setPreferences(FKPreferencesCenter* preferences);
    void setAmount(std::optional<double> amount);
    // The typed amount; nothing for an empty text or one that is no amount.
    std::optional<double> amount() const;

public slots:
    // Writes the amount again in the current format.
    void redraw();

private:
    FKPreferencesCenter* _preferences = nullptr;
    std::optional<double> _amount;
};
