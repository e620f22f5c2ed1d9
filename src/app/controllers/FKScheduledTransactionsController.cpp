/*
 * Carries values between a scheduled transaction with its template and the window's form. Filling
 * goes from _current through formOf to the view; the fields' actions set _changed, and
 * saveToTransaction validates the form and writes it back. _current follows the table's selection
 * one step behind, so that selectionDidChange can still save the schedule being left before it
 * takes the new one. Many methods use _view without a check, so setView has to come first.
 */
#include "FKScheduledTransactionsController.h"

#include "FKAmountRefusal.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDPayee.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "ZuDynamicArray.h"

#include <algorithm>

namespace {
using S = FKDScheduledTransaction;

// Set for the scope of a save.
struct Saving {
    // The destructor clears the flag even when write throws; otherwise selectionDidChange would
    // ignore the table from then on.
    explicit Saving(bool& flag) : flag(flag) { flag = true; }
    ~Saving() { flag = false; }
    bool& flag;
};

// Keeps the "for ever" marker out of the count field: it shows as 1, while a stored 6 shows as 6.
int shownRepeatCount(int repeatCount) {
    return repeatCount == S::kRepeatForever ? 1 : repeatCount;
}

template <class List> std::vector<FKScheduledTransactionsView::Choice> choices(const List& records) {
    std::vector<FKScheduledTransactionsView::Choice> result;
    for (const auto& record : records)
        result.push_back({record->identifier(), record->name()});
    return result;
}

// Without a template only the schedule's own values are filled in; account, payee, amount and the
// rest keep the form's defaults.
FKScheduledTransactionForm formOf(S& scheduled) {
    FKScheduledTransactionForm form;
    form.nextDate = scheduled.nextDate().value_or(Date::now());
    form.frequency = scheduled.frequency();
    form.repeatItem = scheduled.repeatCount() == S::kRepeatForever ? 0 : 1;
    form.repeatCount = shownRepeatCount(scheduled.repeatCount());
    form.entryType = scheduled.entryType();
    form.alarmDays = scheduled.alarmDaysBefore();
    auto model = scheduled.transaction();
    if (!model) return form;
    if (auto account = model->account()) form.account = account->identifier();
    form.payee = model->payeeName();
    if (auto type = model->type()) form.type = type->identifier();
    form.amount = model->amount();
    form.category = model->categoryFullNameForDisplay();
    form.transactionClass = model->classNameForDisplay();
    form.memo = model->memo();
    return form;
}
} // namespace

FKScheduledTransactionsController::FKScheduledTransactionsController(Host host) : _host(std::move(host)) {}

FKScheduledTransactionsController::~FKScheduledTransactionsController() = default;

// Null detaches the window; a new view is filled at once from _current, or with the empty form.
void FKScheduledTransactionsController::setView(FKScheduledTransactionsView* view) {
    _view = view;
    if (_view) setupFromTransaction();
}

FKScheduledTransactionsController::ScheduledList& FKScheduledTransactionsController::scheduledTransactions() {
    if (!_list)
        _list = std::make_unique<ScheduledList>([] { return S::scheduledTransactions(); },
                                                [](const S& a, const S& b) { return a.compareByNextDate(b); },
                                                "nextDate");
    return *_list;
}

// Selection

void FKScheduledTransactionsController::editScheduledTransaction(const std::shared_ptr<S>& scheduled) {
    _view->bringToFront();
    selectScheduledTransaction(scheduled);
}

// Null without a view, without a selected row, or for a row past the end of the list.
std::shared_ptr<S> FKScheduledTransactionsController::selectedScheduledTransaction() {
    std::optional<size_t> row = _view ? _view->selectedRow() : std::nullopt;
    const auto& list = scheduledTransactions();
    return row && *row < list.count() ? list.objectAtIndex(*row) : nullptr;
}

// Compares pointers, so it finds only the very object the list holds; for another one the
// selection stays as it is.
void FKScheduledTransactionsController::selectScheduledTransaction(const std::shared_ptr<S>& scheduled) {
    const auto& rows = scheduledTransactions().array();
    auto found = std::find(rows.begin(), rows.end(), scheduled);
    if (found != rows.end()) _view->selectRow(static_cast<size_t>(found - rows.begin()));
}

// The order matters: the save writes the fields to _current, so it must run before _current moves
// to the new row. Selection changes that arrive during a save are ignored, or they would swap the
// schedule and refill the fields halfway through.
void FKScheduledTransactionsController::selectionDidChange() {
    if (_saving) return;
    saveToTransaction();
    _current = selectedScheduledTransaction();
    setupFromTransaction();
    updateControls();
}

// Showing

void FKScheduledTransactionsController::setupFromTransaction() {
    // The fields are about to match the record, so nothing is left to save and the next
    // updateControls disables Apply and Revert.
    _changed = false;
    // The pop-ups get fresh items before showForm passes the identifiers that refer to them.
    _view->showChoices(choices(FKDAccount::accounts()), choices(FKDTransactionType::transactionTypes()));
    Form form;
    form.nextDate = Date::now(); // the empty form's date, until a row is chosen
    if (_current) form = formOf(*_current);
    _view->showForm(form, currencyOf(form.account));
}

// Derives the controls from the fields as edited, not as stored, so a change of frequency or entry
// type acts before it is saved. Losing the key window disables the fields but leaves the count and
// the alarm days visible. Category and class are off for a template with splits, matching write,
// which then leaves them alone.
void FKScheduledTransactionsController::updateControls() {
    if (!_view) return;
    Form form = _view->form();
    auto model = _current ? _current->transaction() : nullptr;
    Controls controls;
    controls.editable = _current && _view->isKeyWindow();
    controls.repeatEnabled = controls.editable && form.frequency != S::kOnce;
    controls.countShown = _current && form.repeatItem != 0 && form.frequency != S::kOnce;
    controls.alarmShown = _current && form.entryType == S::kEntryWithReminder;
    controls.categoryAndClassEnabled = controls.editable && model && !model->hasSplits();
    controls.applyRevertEnabled = _changed;
    _view->showControls(controls);
}

// The splits sheet stored the template's amount and splits: the fields show them, the rest as edited.
void FKScheduledTransactionsController::showTemplateSplitState() {
    // Starts from the view's form rather than formOf, so that unsaved edits in the other fields
    // survive; _changed stays as it was.
    auto model = _current ? _current->transaction() : nullptr;
    if (!model) return;
    Form form = _view->form();
    form.amount = model->amount();
    form.category = model->categoryFullNameForDisplay();
    form.transactionClass = model->classNameForDisplay();
    _view->showForm(form, currencyOf(form.account));
    updateControls();
}

// Null for account 0, which stands for none, and for an identifier that finds no record.
std::shared_ptr<FKDCurrency> FKScheduledTransactionsController::currencyOf(int64_t account) const {
    auto record = account ? FKDAccount::find(account) : nullptr;
    return record ? record->currency() : nullptr;
}

// The list is asked for only so that it is made by the time the window is in use.
void FKScheduledTransactionsController::windowDidBecomeKey() {
    scheduledTransactions();
    updateControls();
}

// Saves while _current is still the edited schedule; the deselection then comes back through
// selectionDidChange.
void FKScheduledTransactionsController::windowWillClose() {
    saveToTransaction();
    _view->selectRow(std::nullopt);
}

// The fields' actions

void FKScheduledTransactionsController::noticeChange() {
    _changed = true;
    updateControls();
}

// Shows the same values again only to put the amount in the new account's currency format.
void FKScheduledTransactionsController::noticeAccountChange() {
    Form form = _view->form();
    _view->showForm(form, currencyOf(form.account));
    noticeChange();
}

// The frequency decides whether a repeat count applies at all, so it takes the same path as the
// repeat pop-up.
void FKScheduledTransactionsController::noticeFrequencyChange() {
    noticeRepeatChange();
}

// The count shows the current schedule's, "for ever" as 1.
void FKScheduledTransactionsController::noticeRepeatChange() {
    // The stored count replaces whatever the count field held, under the same condition that makes
    // updateControls show that field.
    Form form = _view->form();
    if (_current && form.repeatItem != 0 && form.frequency != S::kOnce) {
        form.repeatCount = shownRepeatCount(_current->repeatCount());
        _view->showForm(form, currencyOf(form.account));
        _view->focus(FKScheduledTransactionsView::Field::RepeatCount);
    }
    noticeChange();
}

void FKScheduledTransactionsController::noticeEnterChange() {
    if (_view->form().entryType == S::kEntryWithReminder)
        _view->focus(FKScheduledTransactionsView::Field::AlarmDays);
    noticeChange();
}

// Saving

bool FKScheduledTransactionsController::validate() {
    if (!_current || !_view) return true;
    Form form = _view->form();
    // The amount is the only field checked. An amount of 0 passes, since the optional then holds a
    // value.
    if (form.amount) return true;
    _view->focus(FKScheduledTransactionsView::Field::Amount);
    _view->alert(form.amountTyped ? FKAmountRefusal("Amount") : localized(kAmountMissing));
    return false;
}

// A schedule whose template is missing (a phone's row may point at none) has nothing to write to.
bool FKScheduledTransactionsController::saveToTransaction() {
    // validate comes last because it alerts and moves the focus; an unchanged form must not cause
    // either.
    if (!_current || !_current->transaction() || !_changed || !validate()) return false;
    // An own reference keeps the schedule alive while it is written, whatever happens to _current.
    auto scheduled = _current;
    Form form = _view->form();
    {
        Saving saving(_saving);
        write(*scheduled, form);
    }
    // Reached only when write did not throw, so a failed save leaves the edits marked as unsaved.
    _changed = false;
    if (_host.reloadClassesAndCategories) _host.reloadClassesAndCategories();
    updateControls();
    return true;
}

// The original date anchors the monthly rules: it follows only a date the user changed.
void FKScheduledTransactionsController::write(S& scheduled, const Form& form) {
    auto model = scheduled.transaction();
    if (form.nextDate != scheduled.nextDate()) {
        scheduled.setNextDate(form.nextDate);
        scheduled.setDate(form.nextDate);
    }
    scheduled.setFrequency(form.frequency);
    FKDPayee::findOrCreateByName(form.payee, true);
    model->setPayeeName(form.payee);
    // saveToTransaction has validated the form, so an amount is present here.
    model->setAmount(form.amount.value_or(0.0));
    // Item 0 stores the marker and ignores the count; otherwise a count of 0 becomes 1 and 70000
    // becomes 65534.
    scheduled.setRepeatCount(form.repeatItem == 0 ? S::kRepeatForever
                                                  : std::clamp(form.repeatCount, 1, kMaxRepeatCount));
    scheduled.setEntryType(form.entryType);
    // Without a reminder the days field is hidden, so the stored days are kept rather than
    // overwritten.
    if (form.entryType == S::kEntryWithReminder) scheduled.setAlarmDaysBefore(form.alarmDays);
    auto account = model->account();
    if (!account || account->identifier() != form.account) {
        account = FKDAccount::find(form.account);
        // Thrown before the template and the schedule are saved.
        if (!account) throw InternalInconsistencyException(kAccountNotFound);
        model->setAccount(account);
    }
    // Type 0 clears the template's type.
    model->setType(form.type ? FKDTransactionType::find(form.type) : nullptr);
    // With splits the categories and classes belong to the splits, and the form's display texts
    // must not be written over them.
    if (!model->hasSplits()) {
        model->setCategory(FKDCategory::findOrCreateByFullName(form.category));
        model->setTransactionClass(FKDClass::findOrCreateByName(form.transactionClass));
    }
    model->setMemo(form.memo);
    model->save();
    scheduled.save();
}

// The buttons

void FKScheduledTransactionsController::apply() {
    // commitEditing goes first so that text still being typed counts as a change and reaches the
    // form. After the save, revert shows the values as stored, such as a clamped count, and
    // selects the row again, which a new date may have moved in the sorted list.
    if (!_current) return;
    _view->commitEditing();
    if (!saveToTransaction()) return;
    revert();
}

// setupFromTransaction drops the edits and clears _changed before the row is selected again, so a
// selection change caused by that has nothing to save.
void FKScheduledTransactionsController::revert() {
    if (!_current) return;
    setupFromTransaction();
    selectScheduledTransaction(_current);
    updateControls();
}

// Deselecting saves the current schedule by way of selectionDidChange, which is why the form must
// pass first. Without an account in the main window it ends there, with nothing selected.
void FKScheduledTransactionsController::add() {
    _view->commitEditing();
    if (!validate()) return;
    _view->selectRow(std::nullopt);
    auto account = _host.selectedAccount ? _host.selectedAccount() : nullptr;
    if (!account) return;
    // Saved before it is selected, since selectScheduledTransaction looks it up in the list.
    auto scheduled = S::createForAccount(account);
    scheduled->save();
    selectScheduledTransaction(scheduled);
}

void FKScheduledTransactionsController::remove() {
    auto scheduled = selectedScheduledTransaction();
    if (!scheduled) return;
    // The closure holds the schedule itself, so the answer applies to the one asked about even if
    // the selection has moved.
    _view->confirm(localized(kDeleteQuestion), localized("Delete"), [this, scheduled] {
        // Let go before the deletion, so that the selection change that follows does not write the
        // fields into a deleted record.
        if (scheduled == _current) {
            _current.reset();
            _changed = false;
        }
        scheduled->deleteRecord();
        _view->selectRow(std::nullopt);
    });
}

void FKScheduledTransactionsController::split() {
    auto model = _current ? _current->transaction() : nullptr;
    if (!model) return;
    _view->commitEditing();
    // The sheet starts from the fields as edited, not from the stored template; empty texts are
    // left out and a missing amount counts as 0. The result comes back through setSplitRows.
    Form form = _view->form();
    double amount = form.amount.value_or(0.0);
    Value::Dictionary initial{{FKSplitAmountKey, amount}};
    if (!form.memo.empty()) initial[FKSplitMemoKey] = form.memo;
    if (!form.transactionClass.empty()) initial[FKSplitClassNameKey] = form.transactionClass;
    if (!form.category.empty()) initial[FKSplitCategoryNameKey] = form.category;
    _splits.setup(*this, model->listOfDictionariesForEditingSplits(initial), amount);
    _splits.showPanel();
}

// Rows without a split on a template without splits would otherwise take its category.
void FKScheduledTransactionsController::setSplitRows(const std::vector<Value::Dictionary>& rows,
                                                     double total) {
    auto model = _current ? _current->transaction() : nullptr;
    if (!model) return;
    // The template's own splits count too, so that rows that no longer hold a split still replace
    // the old ones.
    if (FKSplitsController::hasSplits(rows) || model->hasSplits()) {
        model->updateSplitsFromList(rows);
        model->removeEmptySplits();
    }
    model->setAmount(total);
    // Stored at once, not on Apply, so a later Revert shows the new amount and splits.
    model->saveTransaction();
    showTemplateSplitState();
}
