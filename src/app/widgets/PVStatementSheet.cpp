/*
 * Fills a sheet with two balances and a date and reads back what the user leaves there. The
 * balances are parsed from their fields when asked for. The date widget holds a day only, so
 * setFields keeps the full instant in _given and statementDate combines the two.
 */
#include "PVStatementSheet.h"

#include "Date.h"
#include "QtText.h"
#include "ui_Statement.h"

#include <QDialogButtonBox>

PVStatementSheet::PVStatementSheet(QWidget* mainWindow, FKPreferencesCenter* preferences,
                                   FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _ui(std::make_unique<Ui::Statement>()) {
    _ui->setupUi(this);
    setObjectName("statementSheet");
    for (PVTextField* field : {_ui->beginningBalance, _ui->endingBalance})
        field->setPreferences(preferences);
    setFirstField(_ui->beginningBalance);
    _ui->layout->addWidget(makeButtonBox());
    setMinimumWidth(380);
}

PVStatementSheet::~PVStatementSheet() = default;

void PVStatementSheet::setFields(double beginningBalance, double endingBalance, Date statementDate,
                                 const std::shared_ptr<FKDCurrency>& currency) {
    for (PVTextField* field : {_ui->beginningBalance, _ui->endingBalance})
        field->setCurrency(currency);
    _ui->beginningBalance->setAmount(beginningBalance);
    _ui->endingBalance->setAmount(endingBalance);
    _given = statementDate.timeIntervalSinceReferenceDate();
    // The day shown is the local one; statementDate converts _given the same way, so that an
    // untouched day compares equal.
    _ui->statementDate->setDate(toQDateTime(statementDate).toLocalTime().date());
}

std::optional<double> PVStatementSheet::beginningBalance() const {
    return _ui->beginningBalance->amount();
}

std::optional<double> PVStatementSheet::endingBalance() const {
    return _ui->endingBalance->amount();
}

QLineEdit* PVStatementSheet::beginningBalanceField() const {
    return _ui->beginningBalance;
}

QLineEdit* PVStatementSheet::endingBalanceField() const {
    return _ui->endingBalance;
}

Date PVStatementSheet::statementDate() const {
    QDateTime given = toQDateTime(Date(_given)).toLocalTime();
    QDate day = _ui->statementDate->date();
    // An untouched day returns the instant exactly as given, without the rounding to milliseconds
    // of a QDateTime. If 5 March 14:30 was given and 7 March is chosen, the result is 7 March
    // 14:30 local time.
    return day == given.date() ? Date(_given) : toDate(QDateTime(day, given.time()));
}
