/*
 * Drives the window of scheduled transactions through fake views, with real records in a database.
 * Opening a schedule copies it and its template transaction into a form; a test changes the form,
 * sends the notice the window would send, and the changes reach the records when they are applied
 * or the user leaves the row. The views must be connected and the window made key before editing
 * works. The last tests cover the window's own splits sheet, a call from another sheet and a
 * schedule that has no template.
 */
#include "FKCurrencyCalculatorController.h"
#include "FKDCategory.h"
#include "FKDSplit.h"
#include "FKUpcomingList.h"
#include "FakeEditorViews.h"
#include "FakeScheduledViews.h"
#include "InternalInconsistencyException.h"
#include "PVEditOneTransactionController.h"
#include "ScheduledFixture.h"
#include "ZuDynamicArray.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

namespace {
using Controller = FKScheduledTransactionsController;
using Form = FKScheduledTransactionForm;
using Controls = FKScheduledTransactionsView::Controls;

class FKScheduledTransactionsControllerTest : public ScheduledFixture {
protected:
    void SetUp() override {
        _controller.setView(&_view);
        _controller.splits().setView(&_splitsView);
        // Only the key window allows editing, so the window is made key before each test.
        _controller.windowDidBecomeKey();
    }

    // Selects the schedule as a click on its row does.
    void open(const S::Pointer& scheduled) { _controller.selectScheduledTransaction(scheduled); }
    // A field's change as the window reports it.
    void edit(const std::function<void(Form&)>& change) {
        // The form is changed in place, as typing would do; the controller learns of it only
        // through the notice.
        change(_view.shown);
        _controller.noticeChange();
    }
    std::string scalar(const std::string& sql) const {
        return ZuSqlite::defaultDatabase()->createStatement(sql)->execute().at(0).at(0);
    }

    // Empty until a test chooses an account. The host's functions read this member and the counter
    // when they are called, so a later change is seen.
    FKDAccount::Pointer _selectedAccount;
    int _reloads = 0;
    Controller _controller{Controller::Host{[this] { return _selectedAccount; }, [this] { ++_reloads; }}};
    FakeScheduledView _view{_controller};
    FakeSplitsView _splitsView{&_controller.splits()};
};
} // namespace

TEST_F(FKScheduledTransactionsControllerTest, TheFormShowsTheScheduleAndItsTemplate) {
    auto rent = schedule(day(2025, 6, 1));
    open(rent);
    const Form& form = _view.shown;
    EXPECT_EQ(form.nextDate, day(2025, 6, 1));
    EXPECT_EQ(form.frequency, S::kMonthly);
    EXPECT_EQ(form.repeatItem, 0);
    EXPECT_EQ(form.repeatCount, 1) << "for ever shows 1 in the hidden count";
    EXPECT_EQ(form.account, account("Checking")->identifier());
    EXPECT_EQ(form.type, FKDTransactionType::withdrawal()->identifier());
    EXPECT_EQ(form.payee, "Rent");
    EXPECT_EQ(form.amount, 700.0);
    // Monthly, for ever and without reminder: the repeat choice is open, the count and the alarm
    // are not, and there is nothing to apply yet.
    EXPECT_EQ(_view.controls, (Controls{true, true, false, false, true, false}));
    EXPECT_EQ(_view.accounts.size(), FKDAccount::accounts().size());
    EXPECT_FALSE(_controller.changed());
}

TEST_F(FKScheduledTransactionsControllerTest, TheRepeatAndEnterChoicesRoundTrip) {
    using Field = FKScheduledTransactionsView::Field;
    struct Case {
        const char* what;
        std::function<void(Form&)> change;
        void (Controller::*notice)();
        int repeatCount, entryType, alarmDays;
        Controls reopened; // editable, repeat, count, alarm, category and class, apply
    };
    // The cases build on each other, since each one edits what the one before it saved. The
    // reminder case still expects for ever from the case above it, and the last one still expects
    // the reminder with its 5 days. Changing the order changes the expected values.
    const Case cases[] = {
        {"a count of 3 typed",
         [](Form& f) { f.repeatItem = 1, f.repeatCount = 3; },
         &Controller::noticeChange,
         3,
         0,
         0,
         {true, true, true, false, true, false}},
        {"a count past the field's range",
         [](Form& f) { f.repeatItem = 1, f.repeatCount = 70000; },
         &Controller::noticeChange,
         Controller::kMaxRepeatCount,
         0,
         0,
         {true, true, true, false, true, false}},
        {"for ever",
         [](Form& f) { f.repeatItem = 0; },
         &Controller::noticeRepeatChange,
         S::kRepeatForever,
         0,
         0,
         {true, true, false, false, true, false}},
        {"with reminder",
         [](Form& f) { f.entryType = S::kEntryWithReminder, f.alarmDays = 5; },
         &Controller::noticeEnterChange,
         S::kRepeatForever,
         S::kEntryWithReminder,
         5,
         {true, true, false, true, true, false}},
        {"once",
         [](Form& f) { f.frequency = S::kOnce, f.repeatItem = 1; },
         &Controller::noticeFrequencyChange,
         1,
         S::kEntryWithReminder,
         5,
         {true, false, false, true, true, false}},
    };
    auto rent = schedule(day(2025, 6, 1));
    open(rent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(_view.shown);
        (_controller.*c.notice)();
        EXPECT_TRUE(_view.controls.applyRevertEnabled);
        _controller.apply();
        // 70000 is cut to kMaxRepeatCount, and a frequency of once is stored with a count of 1 in
        // place of for ever.
        EXPECT_EQ(rent->repeatCount(), c.repeatCount);
        EXPECT_EQ(rent->entryType(), c.entryType);
        EXPECT_EQ(rent->alarmDaysBefore(), c.alarmDays);
        // Deselecting first makes the form fill again from the saved record instead of keeping
        // what was typed.
        _view.selectRow(std::nullopt);
        open(rent);
        EXPECT_EQ(_view.shown.repeatItem, c.repeatCount == S::kRepeatForever ? 0 : 1);
        EXPECT_EQ(_view.controls, c.reopened);
    }
    // The schedule was last saved as once with a count of 1. Choosing a count again brings that
    // stored 1 into the form and puts the cursor in its field.
    _view.shown.repeatItem = 1;
    _view.shown.frequency = S::kWeekly;
    _controller.noticeRepeatChange();
    EXPECT_EQ(_view.shown.repeatCount, 1) << "the stored count";
    EXPECT_EQ(_view.focused, Field::RepeatCount);
}

TEST_F(FKScheduledTransactionsControllerTest, ChoosingAnotherRowSavesTheEditedOneFirst) {
    auto rent = schedule(day(2025, 6, 1));
    auto gym = schedule(day(2025, 7, 1), "Gym");
    open(rent);
    edit([](Form& f) { f.memo = "flat"; });
    ASSERT_TRUE(_view.click(1));
    EXPECT_EQ(rent->transaction()->memo(), "flat");
    EXPECT_EQ(_controller.current(), gym);
    EXPECT_EQ(_view.shown.payee, "Gym");
    EXPECT_GE(_reloads, 1) << "classes and categories read again";
}

TEST_F(FKScheduledTransactionsControllerTest, AnEmptyAmountBlocksLeavingClosingAndSaving) {
    auto rent = schedule(day(2025, 6, 1));
    schedule(day(2025, 7, 1), "Gym");
    open(rent);
    edit([](Form& f) {
        f.amount.reset();
        f.memo = "lost?";
    });
    EXPECT_FALSE(_view.click(1));
    EXPECT_FALSE(_controller.windowShouldClose());
    _controller.apply();
    _controller.add();
    // One alert for each blocked attempt: the click, the close, apply and add.
    EXPECT_EQ(_view.alerts, std::vector<std::string>(4, Controller::kAmountMissing));
    EXPECT_EQ(_view.focused, FKScheduledTransactionsView::Field::Amount);
    EXPECT_EQ(_controller.current(), rent);
    // The memo was valid, yet nothing is written while the amount is missing.
    EXPECT_EQ(rent->transaction()->memo(), "");
    EXPECT_EQ(rent->transaction()->amount(), 700.0);

    edit([](Form& f) { f.amount = 650.0; });
    EXPECT_TRUE(_controller.windowShouldClose());
    _controller.windowWillClose();
    EXPECT_EQ(rent->transaction()->amount(), 650.0);
    EXPECT_EQ(_controller.current(), nullptr);
}

TEST_F(FKScheduledTransactionsControllerTest, AddMakesAMonthlyScheduleForEverInTheSelectedAccount) {
    // A new schedule needs an account to belong to, so this call adds nothing.
    _controller.add();
    EXPECT_EQ(_controller.scheduledTransactions().count(), 0u) << "no account selected";
    _selectedAccount = account("Savings");
    _controller.add();
    ASSERT_EQ(_controller.scheduledTransactions().count(), 1u);
    auto added = _controller.current();
    ASSERT_TRUE(added);
    // Saved at once, before the user has edited anything.
    EXPECT_FALSE(added->newRecord());
    EXPECT_EQ(added->frequency(), S::kMonthly);
    EXPECT_EQ(added->repeatCount(), S::kRepeatForever);
    EXPECT_EQ(added->nextDate(), Date::now());
    EXPECT_EQ(added->transaction()->account(), account("Savings"));
    EXPECT_EQ(_view.shown.account, account("Savings")->identifier());
}

TEST_F(FKScheduledTransactionsControllerTest, RenamedAccountAndTypeStayChosen) {
    auto rent = schedule(day(2025, 6, 1));
    open(rent);
    auto checking = account("Checking");
    // Both are renamed while the form is open. The form holds identifiers and not names, so
    // applying still finds the same account and type.
    checking->setName(std::string("Current"));
    checking->saveAndUpdateCategory();
    auto type = FKDTransactionType::withdrawal();
    type->setName(std::string("Payment"));
    type->save();
    edit([](Form& f) { f.memo = "after the rename"; });
    EXPECT_NO_THROW(_controller.apply());
    EXPECT_EQ(rent->transaction()->account(), checking);
    EXPECT_EQ(rent->transaction()->type(), type);
    EXPECT_EQ(rent->transaction()->memo(), "after the rename");
}

TEST_F(FKScheduledTransactionsControllerTest, AnotherAccountIsTakenByItsIdentifier) {
    auto rent = schedule(day(2025, 6, 1));
    open(rent);
    edit([this](Form& f) { f.account = account("Savings")->identifier(); });
    _controller.apply();
    EXPECT_EQ(rent->transaction()->account(), account("Savings"));
    // No account has this identifier: apply throws rather than saving the template without an
    // account.
    edit([](Form& f) { f.account = 999999; });
    EXPECT_THROW(_controller.apply(), InternalInconsistencyException);
}

TEST_F(FKScheduledTransactionsControllerTest, DeleteAsksAndTakesTheTemplateAlong) {
    auto rent = schedule(day(2025, 6, 1));
    int64_t model = rent->transaction()->identifier();
    open(rent);
    _view.answer = false;
    _controller.remove();
    EXPECT_FALSE(rent->deleted());
    _view.answer = true;
    _controller.remove();
    EXPECT_EQ(_view.asked,
              std::vector<std::string>(2, std::string(Controller::kDeleteQuestion) + " / Delete"));
    EXPECT_EQ(_controller.scheduledTransactions().count(), 0u);
    EXPECT_EQ(_controller.current(), nullptr);
    // The row stays in the table and is only marked as deleted.
    EXPECT_EQ(scalar("SELECT deleted FROM transactions WHERE identifier = " + std::to_string(model)), "1");
}

TEST_F(FKScheduledTransactionsControllerTest, SavingKeepsTheOriginalDateUnlessTheDateChanges) {
    auto rent = schedule(day(2025, 2, 28));
    // The original date and the next date differ: 31 January has no counterpart in February, so
    // the next one falls on the 28th.
    rent->setDate(day(2025, 1, 31));
    rent->save();
    open(rent);
    edit([](Form& f) { f.memo = "flat"; });
    _controller.apply();
    EXPECT_EQ(rent->date(), day(2025, 1, 31));
    // Counts one month on from the next date, 28 February, which gives 28 March.
    rent->recordForDate(*rent->nextDate());
    EXPECT_EQ(rent->nextDate(), day(2025, 3, 28)) << "not the 31st of a reset original date";

    // A date the user does change becomes both the original and the next one.
    edit([this](Form& f) { f.nextDate = day(2025, 4, 2); });
    _controller.apply();
    EXPECT_EQ(rent->date(), day(2025, 4, 2));
    EXPECT_EQ(rent->nextDate(), day(2025, 4, 2));
}

TEST_F(FKScheduledTransactionsControllerTest, ItsSplitsSheetWritesTheTemplateAndLeavesTheEditorAlone) {
    // A second editor with its own splits controller stands open on another transaction of 12, to
    // show whether the schedule's sheet reaches into it.
    FKSplitsController editorSplits;
    FKCurrencyCalculatorController calculator;
    PVEditOneTransactionController editor(editorSplits, calculator);
    FakeEditorView editorView(&editor);
    editor.setView(&editorView);
    auto paid = account("Checking")->createTransaction();
    paid->setAmount(12.0);
    paid->save();
    editor.setAccount(account("Checking"));
    editor.setTransaction(paid, false);
    editor.showPanel();

    auto rent = schedule(day(2025, 6, 1));
    open(rent);
    _controller.split();
    ASSERT_TRUE(_splitsView.panel.visible);
    FKSplitsController& splits = _controller.splits();
    // The splits come to 500 + 250 = 750 against a template of 700; after adjust the amount has to
    // equal their sum.
    splits.setObjectValue(0, FKSplitAmountKey, 500.0);
    splits.setObjectValue(1, FKSplitCategoryNameKey, std::string("Utilities"));
    splits.setObjectValue(1, FKSplitAmountKey, 250.0);
    splits.adjust();
    splits.closePanel();

    EXPECT_EQ(rent->transaction()->amount(), 750.0);
    EXPECT_EQ(rent->transaction()->splits().size(), 2u);
    // Closing the sheet has stored the template; apply was not called.
    EXPECT_FALSE(rent->transaction()->hasUnsavedChanges());
    EXPECT_EQ(_view.shown.amount, 750.0);
    EXPECT_EQ(_view.shown.category, "-SPLIT-");
    // A split transaction has its categories in the splits, so the form's own field is shut.
    EXPECT_FALSE(_view.controls.categoryAndClassEnabled);
    EXPECT_EQ(editor.edits().amount, 12.0);
    EXPECT_TRUE(editorView.panel.visible);
}

TEST_F(FKScheduledTransactionsControllerTest, EditingFromTheUpcomingSheetBringsTheWindowForward) {
    schedule(day(2025, 6, 1));
    auto gym = schedule(day(2025, 7, 1), "Gym");
    _controller.editScheduledTransaction(gym);
    EXPECT_EQ(_view.broughtToFront, 1);
    EXPECT_EQ(_view.selected, 1u);
    EXPECT_EQ(_controller.current(), gym);

    // The window gives up its key state first, and the notice then makes the controller update the
    // controls.
    _view.key = false;
    _controller.windowDidResignKey();
    EXPECT_FALSE(_view.controls.editable) << "only the key window edits";
}

TEST_F(FKScheduledTransactionsControllerTest, AScheduleWithoutTemplateShowsAndSavesNothing) {
    auto orphan = schedule(day(2025, 6, 1));
    orphan->setTransaction(nullptr);
    orphan->save();
    open(orphan);
    EXPECT_FALSE(_view.shown.amount);
    // There is no transaction for the amount to go to, so apply changes nothing and must not fail.
    edit([](Form& f) { f.amount = 5.0; });
    EXPECT_NO_THROW(_controller.apply());
    EXPECT_FALSE(orphan->transaction());
}
