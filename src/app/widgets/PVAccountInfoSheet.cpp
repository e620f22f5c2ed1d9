/*
 * Carries an account's details between an FKAccountForm and the sheet's widgets. The constructor
 * fills the account types and banks; setCurrencies() has to run before setForm(), which finds the
 * currency by the identifier kept in each item. form() reads the widgets back into a new form, and
 * refuse() points the user to the field at fault. The icon and online setup buttons only emit
 * signals, leaving the action to whoever listens.
 */
#include "PVAccountInfoSheet.h"

#include "FKIcons.h"
#include "FKOkAlert.h"
#include "QtText.h"
#include "ui_AccountInfo.h"

#include <QDialogButtonBox>
#include <QPushButton>

PVAccountInfoSheet::PVAccountInfoSheet(QWidget* mainWindow, const std::vector<std::string>& accountTypes,
                                       FKPreferencesCenter* preferences, FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _ui(std::make_unique<Ui::AccountInfo>()),
      _onlineSetup(new QPushButton(tr("Online Setup..."))) {
    _ui->setupUi(this);
    setObjectName("accountInfo");
    // The items keep the order of `accountTypes`, so the combo box's index is the form's
    // typeIndex.
    for (const std::string& type : accountTypes)
        _ui->type->addItem(toQString(type));
    for (const std::string& bank : FKAccountForm::banks())
        _ui->bank->addItem(toQString(bank));
    _ui->beginningBalance->setPreferences(preferences);
    setFirstField(_ui->name);
    _onlineSetup->setObjectName("showOnlineSetupPanel");
    // Push buttons in a dialog are auto-default, so without this Return in a field could press
    // Online Setup.
    _onlineSetup->setAutoDefault(false);
    _ui->buttonRow->insertWidget(0, _onlineSetup);
    _ui->buttonRow->addWidget(makeButtonBox());
    connect(_ui->icon, &QToolButton::clicked, this, &PVAccountInfoSheet::iconWindowWanted);
    connect(_onlineSetup, &QPushButton::clicked, this, &PVAccountInfoSheet::onlineSetupWanted);
    setMinimumWidth(420);
}

// Defined here, where ui_AccountInfo.h makes the form's type complete for the unique_ptr.
PVAccountInfoSheet::~PVAccountInfoSheet() = default;

void PVAccountInfoSheet::setCurrencies(const std::vector<Currency>& currencies) {
    // Clearing also loses the chosen currency, so setForm() has to select it again.
    _ui->currency->clear();
    for (const Currency& currency : currencies)
        _ui->currency->addItem(toQString(currency.symbol), QVariant::fromValue<qint64>(currency.identifier));
}

void PVAccountInfoSheet::setForm(const FKAccountForm& form) {
    _ui->name->setText(toQString(form.name));
    // An index outside the list falls back to the first type: with three types, both -1 and 3 give
    // 0.
    _ui->type->setCurrentIndex(form.typeIndex >= 0 && form.typeIndex < _ui->type->count() ? form.typeIndex
                                                                                          : 0);
    _ui->bank->setCurrentText(toQString(form.bank));
    _ui->number->setText(toQString(form.number));
    _ui->beginningBalance->setAmount(form.beginningBalance);
    int currency = _ui->currency->findData(QVariant::fromValue<qint64>(form.currencyId));
    // findData() returns -1 for an unknown identifier, which selects the first currency instead of
    // none.
    _ui->currency->setCurrentIndex(std::max(currency, 0));
    _ui->includeInMasterBalance->setChecked(form.includeInMasterBalance);
}

void PVAccountInfoSheet::setBankFields(const BankFields& fields) {
    _ui->bank->setCurrentText(toQString(fields.bank));
    _ui->number->setText(toQString(fields.number));
    // Unlike in setForm(), an index outside the list leaves the chosen type as it is.
    if (fields.typeIndex >= 0 && fields.typeIndex < _ui->type->count())
        _ui->type->setCurrentIndex(fields.typeIndex);
    // The casts give the list one element type; the three fields are locked and unlocked together.
    for (QWidget* field : {static_cast<QWidget*>(_ui->bank), static_cast<QWidget*>(_ui->number),
                           static_cast<QWidget*>(_ui->type)})
        field->setEnabled(fields.editable);
}

void PVAccountInfoSheet::setOnlineSetupEnabled(bool enabled) {
    _onlineSetup->setEnabled(enabled);
}

void PVAccountInfoSheet::setTransactionCount(size_t count) {
    _ui->transactionCount->setText(QString::number(count));
}

void PVAccountInfoSheet::setIcon(int index) {
    // A negative index means no icon and empties the button.
    _ui->icon->setIcon(index < 0 ? QIcon() : QIcon(FKIcons::iconForIndex(index)));
}

// An empty balance field is 0; a text that is no amount is refused.
FKAccountForm PVAccountInfoSheet::form() const {
    FKAccountForm form;
    form.name = toStdString(_ui->name->text());
    form.typeIndex = _ui->type->currentIndex();
    form.bank = toStdString(_ui->bank->currentText());
    form.number = toStdString(_ui->number->text());
    // Trimmed first, so a field holding only blanks counts as empty too.
    form.beginningBalance =
        _ui->beginningBalance->text().trimmed().isEmpty() ? 0.0 : _ui->beginningBalance->amount();
    // Without a current item the data is invalid and the identifier becomes 0.
    form.currencyId = _ui->currency->currentData().toLongLong();
    form.includeInMasterBalance = _ui->includeInMasterBalance->isChecked();
    return form;
}

void PVAccountInfoSheet::refuse(Field field, const std::string& message) {
    // Every field but Name leads to the balance field. The cast gives both branches a common type.
    FKOkAlert::refuse(field == Field::Name ? static_cast<QLineEdit*>(_ui->name) : _ui->beginningBalance,
                      message);
}
