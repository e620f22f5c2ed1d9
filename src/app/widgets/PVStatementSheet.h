#pragma once

#include "PVSheet.h"

#include <memory>
#include <optional>

class Date; // the core's headers are beyond what Qt's moc can read
class FKDCurrency;
class FKPreferencesCenter;
class QLineEdit;

namespace Ui {
class Statement;
}

// The statement sheet of a reconciliation: the beginning and ending balance in the account's currency
// and the statement's date.
class PVStatementSheet : public PVSheet {
    Q_OBJECT
public:
    PVStatementSheet(QWidget* mainWindow, FKPreferencesCenter* preferences,
                     FKWorkInProgress* guard = nullptr);
    ~PVStatementSheet() override;

    void setFields(double beginningBalance, double endingBalance, Date statementDate,
                   const std::shared_ptr<FKDCurrency>& currency);
    // Nothing for a text that is no amount.
    std::optional<double> beginningBalance() const;
    std::optional<double> endingBalance() const;
    QLineEdit* beginningBalanceField() const;
    QLineEdit* endingBalanceField() const;
    // The chosen day at the time of day it was given with.
    Date statementDate() const;

private:
    std::unique_ptr<Ui::Statement> _ui;
    double _given = 0.0; // the date given, in seconds since 2001
};
