/*
 * Lets the user choose a kind of balance and type its figure. A change of kind is announced by
 * balanceTypeChanged(), after which a listener can read balanceType() and put in a matching figure
 * with setBalance().
 */
#include "PVAdjustBalanceSheet.h"

#include "FKOkAlert.h"
#include "ui_AdjustBalance.h"

#include <QDialogButtonBox>

PVAdjustBalanceSheet::PVAdjustBalanceSheet(QWidget* mainWindow, FKPreferencesCenter* preferences,
                                           FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _ui(std::make_unique<Ui::AdjustBalance>()) {
    _ui->setupUi(this);
    setObjectName("adjustBalance");
    _ui->balance->setPreferences(preferences);
    setFirstField(_ui->balance);
    _ui->layout->addWidget(makeButtonBox());
    // Connected after setupUi(), so items filled in there announce nothing. The signal also fires
    // when code changes the index.
    connect(_ui->balanceType, &QComboBox::currentIndexChanged, this,
            &PVAdjustBalanceSheet::balanceTypeChanged);
    setMinimumWidth(360);
}

PVAdjustBalanceSheet::~PVAdjustBalanceSheet() = default;

int PVAdjustBalanceSheet::balanceType() const {
    return _ui->balanceType->currentIndex();
}

void PVAdjustBalanceSheet::setBalance(double amount) {
    _ui->balance->setAmount(amount);
}

std::optional<double> PVAdjustBalanceSheet::balance() const {
    // A blank field gets no special treatment here, unlike in PVAccountInfoSheet::form().
    return _ui->balance->amount();
}

void PVAdjustBalanceSheet::refuseBalance(const std::string& message) {
    FKOkAlert::refuse(_ui->balance, message);
}
