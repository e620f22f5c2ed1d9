/*
 * Collects the edits to one transaction in _edits and _rows and writes them to the records when
 * the sheet is confirmed. setAccount must come before setTransaction, whose fill copies the
 * record's values; the setters then change only those copies, and setSplitRows and
 * setOriginalCurrency take the results of the other sheets. closePanel runs the checks, then save
 * wraps apply in a database transaction and its Reloads are kept in _saved. aboutToEnd passes
 * those to the view, or discards a new transaction on cancel, and then drops the state of this
 * edit.
 */
#include "PVEditOneTransactionController.h"

#include "FKAmountRefusal.h"
#include "FKCurrencyCalculatorController.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDPayee.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKSplitsController.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "Log.h"
#include "ZuException.h"
#include "ZuTransaction.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <sqlite3.h>
#include <utility>

namespace {
// A missing type reads as the empty string, which is also how _edits.type holds it, so the two can
// be compared directly.
std::string nameOf(const std::shared_ptr<FKDTransactionType>& type) {
    return type ? type->name() : std::string();
}

bool isCheckTypeName(const std::string& name) {
    auto type = name.empty() ? nullptr : FKDTransactionType::findFirstByName(name);
    return type && type->checkType();
}

// Zero in the record means no number, so it becomes nullopt here and compares equal to an empty
// check number field.
std::optional<int> storedCheckNumber(const FKDTransaction& transaction) {
    if (!transaction.isCheckType() || transaction.checkNumber() == 0) return std::nullopt;
    return transaction.checkNumber();
}
} // namespace

PVEditOneTransactionController::PVEditOneTransactionController(FKSplitsController& splits,
                                                               FKCurrencyCalculatorController& calculator)
    : _splits(splits), _calculator(calculator) {}

void PVEditOneTransactionController::setView(PVEditOneTransactionView* view) {
    _view = view;
    setPanel(view ? &view->panelView() : nullptr);
}

void PVEditOneTransactionController::setAccount(const std::shared_ptr<FKDAccount>& account) {
    _account = account;
}

void PVEditOneTransactionController::setTransaction(const std::shared_ptr<FKDTransaction>& transaction,
                                                    bool isNew) {
    // Setting the same transaction again must not refill, or the edits made so far would be lost;
    // aboutToEnd resets _transaction so that a later edit of the same record does fill.
    if (transaction == _transaction) return;
    _transaction = transaction;
    _isNew = isNew;
    fill();
}

void PVEditOneTransactionController::fill() {
    assertThat(_account && _transaction, "the transaction editor needs an account and a transaction");
    FKDTransaction& transaction = *_transaction;
    // Whatever an earlier edit left behind goes first, including a refused check number, an
    // unreadable amount and the names agreed to.
    _edits = FKTransactionEdits();
    _rows.reset();
    _namesToCreate.clear();
    _edits.payeeName = transaction.payeeName();
    _edits.date = transaction.date();
    _edits.memo = transaction.memo();
    _edits.amount = transaction.amount();
    _edits.status = transaction.status();
    _edits.type = nameOf(transaction.type());
    _edits.originalAmount = transaction.baseAmount();
    _edits.originalCurrency = transaction.originalCurrency();
    if (transaction.isCheckType())
        _edits.checkNumber = _isNew && _account->isCheckingAccount()
                                 ? std::optional(_account->nextCheckNumber())
                                 : storedCheckNumber(transaction);
    _edits.transactionClass = transaction.classNameForDisplay();
    _edits.category = transaction.categoryFullNameForDisplay();
    changed();
}

void PVEditOneTransactionController::changed() {
    if (_view) _view->valuesChanged();
}

bool PVEditOneTransactionController::payeeEnabled() const {
    return _transaction && !_transaction->transferTransaction();
}

bool PVEditOneTransactionController::checkNumberShown() const {
    return isCheckTypeName(_edits.type);
}

// Once a working copy exists it decides, even if it holds no split while the record still does:
// the splits may have been removed during this edit.
bool PVEditOneTransactionController::hasSplits() const {
    if (_rows) return FKSplitsController::hasSplits(*_rows);
    return _transaction && _transaction->hasSplits();
}

// Editing

void PVEditOneTransactionController::setPayeeName(const std::string& name) {
    if (name == _edits.payeeName) return;
    // Only the step from an empty payee to a known name fills the other fields; changing "Shop" to
    // "Store" leaves them as they are. The test needs the old name, so it is made before the
    // assignment.
    bool wasEmpty = _edits.payeeName.empty();
    _edits.payeeName = name;
    if (!wasEmpty || name.empty()) return;
    if (auto payee = FKDPayee::findFirstByName(name)) autoFill(*payee);
}

// Only what the payee memorised is copied: a payee made elsewhere holds no type, category or splits.
void PVEditOneTransactionController::autoFill(const FKDPayee& payee) {
    if (_edits.amount == 0.0 && payee.amount() != 0.0) setAmount(payee.amount());
    if (auto category = payee.category()) _edits.category = category->fullName();
    if (auto type = payee.type()) _edits.type = type->name();
    if (auto payeeClass = payee.payeeClass()) _edits.transactionClass = payeeClass->name();
    if (auto memo = payee.memo(); !memo.empty()) _edits.memo = memo;
    if (auto memorized = payee.memorizedTransaction(); memorized && memorized->hasSplits())
        _rows = memorized->listOfDictionariesForEditingSplits({});
    showSplitState();
    changed();
}

void PVEditOneTransactionController::setCheckNumberText(const std::string& text) {
    if (text.empty()) return setCheckNumber(std::nullopt);
    int number = 0;
    // isdigit is undefined for negative character values, hence the unsigned parameter. Digits are
    // checked separately because from_chars would accept a minus sign or the leading 12 of "12a";
    // it still reports a number too large for int. "007" gives 7, while "0" clears the number.
    bool digits = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits || std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) {
        // The last accepted number stays in _edits.checkNumber; closePanel refuses the text while
        // the field is shown.
        _edits.refusedCheckNumber = text;
        return;
    }
    setCheckNumber(number == 0 ? std::nullopt : std::optional(number));
}

void PVEditOneTransactionController::setType(const std::string& name) {
    if (name == _edits.type) return;
    _edits.type = name;
    changed();
}

void PVEditOneTransactionController::setAmount(double amount) {
    _edits.amountUnreadable = false;
    // An unchanged amount returns before the original currency is cleared, so committing the field
    // without altering a converted amount keeps its currency.
    if (amount == _edits.amount) return;
    _edits.amount = amount;
    _edits.originalCurrency = nullptr;
}

// A transaction with splits shows "-SPLIT-" and no class; one that lost its splits no longer does.
void PVEditOneTransactionController::showSplitState() {
    std::string split = localized("-SPLIT-");
    if (hasSplits()) {
        _edits.category = split;
        _edits.transactionClass.clear();
    } else if (_edits.category == split) {
        _edits.category.clear();
    }
}

// The modified test

bool PVEditOneTransactionController::isTransactionModified() const {
    FKDTransaction& transaction = *_transaction;
    // Category and class are compared in the display forms that fill copied, so they are equal
    // until edited. A working copy of the rows counts as a change by itself, whatever it contains.
    return _edits.memo != transaction.memo() || _edits.payeeName != transaction.payeeName() ||
           _edits.amount != transaction.amount() || _edits.date != transaction.date() ||
           _edits.transactionClass != transaction.classNameForDisplay() ||
           _edits.category != transaction.categoryFullNameForDisplay() ||
           _edits.type != nameOf(transaction.type()) || _edits.status != transaction.status() ||
           (transaction.isCheckType() && _edits.checkNumber != storedCheckNumber(transaction)) ||
           _rows.has_value();
}

// None lets the caller go on; the other two both stop it, Silent without a message because nothing
// was edited.
PVEditOneTransactionController::Guard PVEditOneTransactionController::splitTransferGuard() const {
    if (!_transaction || !_transaction->splitTransfer()) return Guard::None;
    return isTransactionModified() ? Guard::Alert : Guard::Silent;
}

namespace {
// Shows the alert of a guard that blocks; true when it does.
bool blocked(PVEditOneTransactionController::Guard guard, PVEditOneTransactionView* view) {
    using Guard = PVEditOneTransactionController::Guard;
    if (guard == Guard::Alert && view)
        view->alert(localized(PVEditOneTransactionController::kSplitTransferAlert));
    return guard != Guard::None;
}
} // namespace

// The buttons

// The edited values as the first row of a transaction without splits.
Value::Dictionary PVEditOneTransactionController::initialSplit() const {
    Value::Dictionary row{{FKSplitAmountKey, _edits.amount}};
    if (!_edits.memo.empty()) row[FKSplitMemoKey] = _edits.memo;
    if (!_edits.transactionClass.empty()) row[FKSplitClassNameKey] = _edits.transactionClass;
    if (!_edits.category.empty()) row[FKSplitCategoryNameKey] = _edits.category;
    return row;
}

void PVEditOneTransactionController::split() {
    if (blocked(splitTransferGuard(), _view)) return;
    if (_view) _view->commitEditing();
    Rows rows;
    // There are three sources, in order: working rows that still hold a split, the saved splits
    // when there is no working copy, or blank slots with the edited values in the first. Working
    // rows whose splits were removed take the last path, so the saved splits do not come back.
    if (_rows && FKSplitsController::hasSplits(*_rows)) {
        rows = *_rows;
    } else if (_transaction->hasSplits() && !_rows) {
        rows = _transaction->listOfDictionariesForEditingSplits({});
    } else {
        rows.assign(FKDTransaction::kSplitSlots, Value::Dictionary());
        rows[0] = initialSplit();
    }
    _splits.setup(*this, std::move(rows), _edits.amount, _account->currency());
    _splits.switchFrom(*this);
}

void PVEditOneTransactionController::currencyCalculator() {
    if (_view) _view->commitEditing();
    _calculator.openFrom(*this, *this, _account->currency(), _edits.amount);
}

// The values are saved before the sheet ends: a save that fails leaves the sheet up with them.
void PVEditOneTransactionController::closePanel() {
    // Typed text is taken before the checks, so a value still in the focused field is tested and
    // saved too.
    if (_view) _view->commitEditing();
    if (_edits.amountUnreadable) {
        if (_view) _view->alert(FKAmountRefusal("Amount"));
        return;
    }
    if (blocked(splitTransferGuard(), _view)) return;
    // A refused text matters only while the field is shown; after a change to a type without
    // checks it no longer blocks OK.
    if (_view && checkNumberShown() && _edits.refusedCheckNumber)
        return _view->refuse(Field::CheckNumber, fmt::format(fmt::runtime(localized(kCheckNumberAlert)),
                                                             *_edits.refusedCheckNumber));
    // One name is asked about at a time: agreeing calls closePanel again, which finds the next
    // one, until none is left.
    if (auto name = unconfirmedNewName(); name && _view) return askToCreate(*name);
    _saved = save();
    if (!_saved) return;
    PVPanelController::closePanel();
}

// A typo in the category or class would otherwise become a record of its own without a word.
std::optional<PVEditOneTransactionController::Name>
PVEditOneTransactionController::unconfirmedNewName() const {
    std::vector<Name> names;
    if (writesSplitRows()) {
        for (const auto& row : *_rows) {
            Value values(row);
            names.emplace_back(Field::Category, values[FKSplitCategoryNameKey].stringValue());
            names.emplace_back(Field::TransactionClass, values[FKSplitClassNameKey].stringValue());
        }
    }
    // When this edit removed all the splits, both the rows and the single names are checked,
    // because apply writes both. With splits, the category field holds only the "-SPLIT-" marker,
    // which is no category name, so it is skipped.
    if (!hasSplits()) {
        names.emplace_back(Field::Category, _edits.category);
        names.emplace_back(Field::TransactionClass, _edits.transactionClass);
    }
    for (const Name& name : names) {
        const auto& [field, text] = name;
        // The field is part of the key, so agreeing to a category "Travel" does not agree to a
        // class "Travel".
        if (text.empty() || _namesToCreate.count(name)) continue;
        if (field == Field::Category ? !FKDCategory::findByFullName(text) : !FKDClass::findFirstByName(text))
            return name;
    }
    return std::nullopt;
}

void PVEditOneTransactionController::askToCreate(const Name& name) {
    const auto& [field, text] = name;
    const char* question = field == Field::Category ? kCreateCategoryQuestion : kCreateClassQuestion;
    // The answer may come after this call has returned, so the lambda holds its own copy of the
    // name.
    _view->confirmField(field, fmt::format(fmt::runtime(localized(question)), text), localized("Create"),
                        [this, name] {
                            _namesToCreate.insert(name);
                            closePanel();
                        });
}

// One transaction: a save that fails leaves the file as it was and the records in memory as the file
// has them, and says why in words.
std::optional<PVEditOneTransactionController::Reloads> PVEditOneTransactionController::save() {
    std::optional<Reloads> reloads;
    try {
        ZuTransaction::runWhole([&] { reloads = apply(); },
                                [] {
                                    FKDAccount::accounts();
                                    FKDTransaction::transactions();
                                });
    } catch (const ZuException& error) {
        logWarning(std::string("Saving the transaction failed: ") + error.what());
        if (_view) _view->alert(saveFailureMessage(error));
        return std::nullopt;
    }
    return reloads;
}

std::string PVEditOneTransactionController::saveFailureMessage(const ZuException& error) {
    // The low byte is SQLite's primary result code; extended codes add detail above it. For
    // example, 1032 & 0xff is 8, which is SQLITE_READONLY.
    switch (error.resultCode() & 0xff) {
    case SQLITE_FULL:
        return localized("The disk is full. Make room on it, then click OK again, or click Cancel to leave "
                         "the transaction as it was.");
    case SQLITE_READONLY:
        return localized("This database is read-only. Make the file writable, then click OK again, or "
                         "click Cancel to leave the transaction as it was.");
    default:
        return fmt::format(fmt::runtime(localized("The transaction could not be saved: {}. Click OK to try "
                                                  "again, or Cancel to leave it as it was.")),
                           error.reason());
    }
}

void PVEditOneTransactionController::destroy() {
    if (!canDelete() || blocked(splitTransferGuard(), _view)) return;
    _view->confirm(localized("Are you sure you want to delete this transaction?"), localized("Delete"),
                   [this] { endDelete(false); });
}

// Purging a split-transfer partner would take the category from its source split in the other account:
// refused with the alert whether or not anything was edited.
void PVEditOneTransactionController::purge() {
    if (!canPurge() || blocked(_transaction->splitTransfer() ? Guard::Alert : Guard::None, _view)) return;
    _view->confirm(localized("Are you sure you want to purge this transaction?"), localized("Purge"),
                   [this] { endDelete(true); });
}

void PVEditOneTransactionController::endDelete(bool purge) {
    // aboutToEnd resets _transaction, so a local pointer keeps the record at hand for the deletion
    // after the sheet is cancelled.
    auto transaction = _transaction;
    // canDelete and canPurge have ruled out a new transaction, so cancelling does not discard the
    // record first.
    cancelPanel();
    if (purge)
        transaction->purge();
    else
        transaction->deleteWithTransfer();
    Reloads reloads;
    reloads.transactions = true;
    _view->reload(reloads);
}

// Saving

PVEditOneTransactionController::Reloads PVEditOneTransactionController::apply() {
    FKDTransaction& transaction = *_transaction;
    // Splits come first because later steps depend on them: hasSplits decides whether the single
    // category and class are written, and the loop below walks the updated splits.
    applySplitRows();
    std::shared_ptr<FKDPayee> payee;
    transaction.setPayeeName(_edits.payeeName);
    if (!_edits.payeeName.empty()) payee = FKDPayee::findOrCreateByName(_edits.payeeName);
    if (_edits.date) transaction.setDate(*_edits.date);
    transaction.setStatus(_edits.status);
    transaction.setMemo(_edits.memo);
    transaction.setAmount(_edits.amount);
    transaction.updateTransferAmount();
    // Without an original currency the amount is in the account's own, so it is the base amount as
    // well. Typing 50 stores 50 for both; converting 100 to 90 stores an amount of 90 and a base
    // amount of 100 with the currency that was picked.
    transaction.setOriginalCurrency(_edits.originalCurrency ? _edits.originalCurrency : _account->currency());
    transaction.setBaseAmount(_edits.originalCurrency ? _edits.originalAmount : _edits.amount);
    if (_edits.type != nameOf(transaction.type()))
        if (auto type = FKDTransactionType::findFirstByName(_edits.type))
            transaction.setTypeAndAdjustTransfer(type);
    if (!transaction.hasSplits()) applyCategoryAndClass();
    // Runs after the type is set, since a type without checks drops the number.
    applyCheckNumber();
    // A split into an account category has a transfer to keep current, which is given the edited
    // payee, date and status.
    for (const auto& split : transaction.splits())
        if (auto category = split->category(); category && category->isAccountCategory())
            split->updateTransfer(_edits.payeeName, _edits.date, static_cast<int8_t>(_edits.status));
    transaction.saveTransaction();
    if (payee) payee->memorize(_transaction);
    return Reloads{true, true, true, true, true, _transaction};
}

// The working rows are written only when they change something: rows without a split on a
// transaction without splits would otherwise take its category and its transfer.
bool PVEditOneTransactionController::writesSplitRows() const {
    return _rows && (FKSplitsController::hasSplits(*_rows) || _transaction->hasSplits());
}

void PVEditOneTransactionController::applySplitRows() {
    if (!writesSplitRows()) return;
    _transaction->updateSplitsFromList(*_rows);
    _transaction->removeEmptySplits();
}

void PVEditOneTransactionController::applyCategoryAndClass() {
    FKDTransaction& transaction = *_transaction;
    auto currentClass = transaction.transactionClass();
    if (!currentClass || _edits.transactionClass != currentClass->name())
        transaction.setTransactionClass(FKDClass::findOrCreateByName(_edits.transactionClass));
    auto currentCategory = transaction.category();
    // Written only when the name differs, because setting the category also adjusts the transfer.
    if (_edits.category != (currentCategory ? currentCategory->fullName() : std::string()))
        transaction.setCategoryAndAdjustTransfer(FKDCategory::findOrCreateByFullName(_edits.category));
}

// The account's last check number only grows, and only a checking account keeps one.
void PVEditOneTransactionController::applyCheckNumber() {
    FKDTransaction& transaction = *_transaction;
    if (!transaction.isCheckType() || !_edits.checkNumber) {
        transaction.forgetCheckNumber();
        return;
    }
    int number = *_edits.checkNumber;
    if (number == transaction.checkNumber()) return;
    transaction.setCheckNumber(number);
    // With a last number of 105, entering 110 raises it to 110, while 90 is stored on the
    // transaction and leaves 105.
    if (!_account->isCheckingAccount() || number <= _account->lastCheckNumber()) return;
    _account->setLastCheckNumber(number);
    _account->save();
}

// From the other sheets

void PVEditOneTransactionController::setOriginalCurrency(const std::shared_ptr<FKDCurrency>& currency,
                                                         double originalAmount, double targetAmount) {
    // The fields are set directly because setAmount would clear the original currency whenever the
    // converted amount differs from the current one.
    _edits.amountUnreadable = false;
    _edits.amount = targetAmount;
    _edits.originalCurrency = currency;
    _edits.originalAmount = originalAmount;
}

void PVEditOneTransactionController::setSplitRows(const Rows& rows, double total) {
    _rows = rows;
    setAmount(total);
}

// Rows handed over by setSplitRows change neither the category text nor the view, so both are
// brought up to date here.
void PVEditOneTransactionController::aboutToSwitch() {
    showSplitState();
    changed();
}

void PVEditOneTransactionController::aboutToEnd(bool ok) {
    if (_view) _view->commitEditing();
    // closePanel normally has saved already; apply runs here only when it has not, so the edits
    // are written once. The guard is tested again because this path does not depend on
    // closePanel's checks.
    if (ok && !_saved && splitTransferGuard() == Guard::None) _saved = apply();
    if (ok && _saved) {
        // The exchange empties _saved, so the next edit does not take this save for its own.
        if (_view) _view->reload(*std::exchange(_saved, std::nullopt));
    } else if (!ok && _isNew) {
        _transaction->discardNew();
    }
    _transaction.reset();
    _account.reset();
    _rows.reset();
    _namesToCreate.clear();
}
