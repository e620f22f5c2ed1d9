#pragma once

#include "FKScheduledTransactionForm.h"
#include "FKScheduledTransactionsView.h"
#include "FKSplitsController.h"
#include "FKSplitsTarget.h"

#include <functional>
#include <memory>

class FKDAccount;
class FKDScheduledTransaction;
template <class R, class IncludeObject> class ZuDynamicArray;

// The scheduled-transactions window: every schedule by next date, and an editor of the selected one.
// The fields stay apart from the record until Apply, leaving the row, closing the window or Add saves
// them; an empty amount refuses all of these. Its splits sheet is its own, not the transaction
// editor's.
class FKScheduledTransactionsController : public FKSplitsTarget {
public:
    using Form = FKScheduledTransactionForm;
    using Controls = FKScheduledTransactionsView::Controls;
    using ScheduledList = ZuDynamicArray<FKDScheduledTransaction, void>;
    struct Host {
        // The account of the main window, for Add.
        std::function<std::shared_ptr<FKDAccount>()> selectedAccount;
        // After a save, which may have made classes and categories.
        std::function<void()> reloadClassesAndCategories;
    };

    static constexpr const char* kAmountMissing = "You need to specify an amount for this transaction.";
    static constexpr const char* kDeleteQuestion =
        "Are you sure you want to delete this scheduled transaction?";
    static constexpr const char* kAccountNotFound = "Account selected by the popup shouldn't be hard to find";
    // The repeat-count field's range; "for ever" is the repeat pop-up's item 0.
    static constexpr int kMaxRepeatCount = 65534;

    explicit FKScheduledTransactionsController(Host host);
    ~FKScheduledTransactionsController() override;

    void setView(FKScheduledTransactionsView* view);
    FKSplitsController& splits() { return _splits; }
    // Every schedule, sorted by next date; made on first use.
    ScheduledList& scheduledTransactions();

    // Brings the window to the front with that schedule selected.
    void editScheduledTransaction(const std::shared_ptr<FKDScheduledTransaction>& scheduled);
    std::shared_ptr<FKDScheduledTransaction> selectedScheduledTransaction();
    void selectScheduledTransaction(const std::shared_ptr<FKDScheduledTransaction>& scheduled);
    const std::shared_ptr<FKDScheduledTransaction>& current() const { return _current; }
    bool changed() const { return _changed; }

    // The buttons.
    void add();
    void remove();
    void apply();
    void revert();
    void split();

    // The fields' actions.
    void noticeChange();
    void noticeAccountChange();
    void noticeRepeatChange();
    void noticeEnterChange();
    void noticeFrequencyChange();

    // The window and its table.
    void windowDidBecomeKey();
    void windowDidResignKey() { updateControls(); }
    bool windowShouldClose() { return validate(); }
    void windowWillClose();
    bool shouldChangeSelection() { return validate(); }
    void selectionDidChange();

    // Passes without a current schedule or with an amount; otherwise alerts and fails.
    bool validate();
    // Writes the fields to the schedule and its template when they changed and pass; true when saved.
    bool saveToTransaction();

    void setSplitRows(const std::vector<Value::Dictionary>& rows, double total) override;

private:
    void setupFromTransaction();
    void updateControls();
    void showTemplateSplitState();
    std::shared_ptr<FKDCurrency> currencyOf(int64_t account) const;
    void write(FKDScheduledTransaction& scheduled, const Form& form);

    Host _host;
    FKSplitsController _splits;
    FKScheduledTransactionsView* _view = nullptr;
    std::unique_ptr<ScheduledList> _list;
    std::shared_ptr<FKDScheduledTransaction> _current;
    bool _changed = false;
    bool _saving = false; // the list's changes during a save select again; that is no new selection
};
