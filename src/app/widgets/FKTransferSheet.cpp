/*
 * Connects the transfer form to its controller, which fills the fields and reads them back through
 * the FKTransferView methods. Each account box stores identifiers as item data, so the display
 * names play no part in identifying the choice. A change of the source account goes to the
 * controller, which can then set new target accounts or another currency. The file-local helpers
 * treat "no account chosen" alike in both boxes.
 */
#include "FKTransferSheet.h"

#include "ui_Transfer.h"

#include "FKOkAlert.h"
#include "FKTransferController.h"
#include "QtText.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>

namespace {
// With no current item the box returns an invalid QVariant, which becomes an empty optional rather
// than identifier 0.
std::optional<int64_t> identifierOf(const QComboBox* box) {
    QVariant data = box->currentData();
    if (!data.isValid()) return std::nullopt;
    return data.toLongLong();
}

// The accounts, each with its identifier, and the one chosen (none: no choice).
void fill(QComboBox* box, const std::vector<FKTransferView::Item>& items, std::optional<int64_t> selected) {
    // Keeps the index changes of clearing and refilling from the box's listeners.
    QSignalBlocker blocker(box);
    box->clear();
    for (const auto& [identifier, name] : items)
        box->addItem(toQString(name), QVariant::fromValue<qint64>(identifier));
    // Adding to an empty box selects its first item, so no choice has to be set as -1. findData()
    // also gives -1 for an identifier that is not in the list.
    box->setCurrentIndex(selected ? box->findData(QVariant::fromValue<qint64>(*selected)) : -1);
}
} // namespace

FKTransferSheet::FKTransferSheet(QWidget* mainWindow, FKTransferController& controller,
                                 FKPreferencesCenter& preferences, std::function<void()> transferred,
                                 FKWorkInProgress* guard)
    : PVSheet(mainWindow, &controller, guard), _form(std::make_unique<Ui::Transfer>()),
      _controller(controller), _transferred(std::move(transferred)) {
    _form->setupUi(this);
    setObjectName("transfer");
    setWindowTitle(tr("Transfer"));
    _form->amount->setPreferences(&preferences);
    setFirstField(_form->amount);
    // activated is sent for the user's choice only, so filling the box does not call back into the
    // controller.
    connect(_form->fromAccount, &QComboBox::activated, this,
            [this] { UserAction::run(this, [this] { _controller.fromAccountSelectionChanged(); }); });
    // The typed amount is written again as money once the user leaves the field.
    connect(_form->amount, &QLineEdit::editingFinished, this, [this] {
        // Without an amount the text stays as it was typed.
        if (std::optional<double> typed = _form->amount->amount()) _form->amount->setAmount(typed);
    });
    _form->buttonRow->addWidget(makeButtonBox());
    setMinimumWidth(340);
    // Attached last, when the fields the controller may fill are ready.
    _controller.setView(this);
}

FKTransferSheet::~FKTransferSheet() {
    // Detached while the form still exists, since the controller is not owned here.
    _controller.setView(nullptr);
}

void FKTransferSheet::setFromAccounts(const std::vector<Item>& items, int64_t selected) {
    fill(_form->fromAccount, items, selected);
}

void FKTransferSheet::setToAccounts(const std::vector<Item>& items, std::optional<int64_t> selected) {
    fill(_form->toAccount, items, selected);
}

std::optional<int64_t> FKTransferSheet::fromAccount() const {
    return identifierOf(_form->fromAccount);
}

std::optional<int64_t> FKTransferSheet::toAccount() const {
    return identifierOf(_form->toAccount);
}

void FKTransferSheet::setDate(Date date) {
    _form->date->setDateTime(toQDateTime(date));
}

Date FKTransferSheet::date() const {
    return toDate(_form->date->dateTime());
}

void FKTransferSheet::setAmountCurrency(const std::shared_ptr<FKDCurrency>& currency) {
    // Read before the currency changes and written back after it, so the same number appears in
    // the new currency; an absent amount is not written.
    std::optional<double> typed = _form->amount->amount();
    _form->amount->setCurrency(currency);
    if (typed) _form->amount->setAmount(typed);
}

void FKTransferSheet::setAmount(double amount) {
    _form->amount->setAmount(amount);
}

std::optional<double> FKTransferSheet::amount() const {
    return _form->amount->amount();
}

bool FKTransferSheet::cleared() const {
    return _form->cleared->isChecked();
}

void FKTransferSheet::alert(const std::string& message) {
    FKOkAlert::open(this, message);
}

// The refusal is given the amount field, where alert() passes the whole sheet.
void FKTransferSheet::refuseAmount(const std::string& message) {
    FKOkAlert::refuse(_form->amount, message);
}
