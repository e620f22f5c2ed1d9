/*
 * Checks reconciling an account against a bank statement. The statement sheet supplies a beginning
 * balance, an ending balance and a date; unreconciled transactions are then ticked until the
 * beginning balance plus the ticked amounts equals the ending one, and Done finishes or offers an
 * adjustment. The fake view holds the fields, the selection and the answers a user would give, and
 * calls back at once, so effects can be checked as soon as a controller call returns. A test sets
 * up its transactions and calls start() before it works on the list.
 */
#include "PVReconciliationController.h"
#include "FKAmountRefusal.h"
#include "FKDCategory.h"
#include "FKDSplit.h"
#include "FKRegisterActions.h"
#include "FKTransactionEditorOpener.h"
#include "FakeSheet.h"
#include "PVReconciliationView.h"
#include "RegisterFixture.h"
#include "ZuSqlite.h"

namespace {
using Answer = PVReconciliationView::Answer;

// Acts as both the reconciliation view and its statement sheet. What the controller shows is kept
// in plain members, and a test writes to the same fields to play the user's typing, selecting and
// answering.
class FakeReconciliation : public PVReconciliationView, public FakeSheet {
public:
    PVPanelView& statementSheet() override { return *this; }
    void setStatementFields(double beginning, double ending, Date date,
                            const std::shared_ptr<FKDCurrency>&) override {
        beginningField = beginning;
        endingField = ending;
        dateField = date;
    }
    // An empty optional stands for a field without a valid amount, which makes the controller
    // refuse the balance.
    std::optional<double> beginningBalanceField() const override { return beginningField; }
    std::optional<double> endingBalanceField() const override { return endingField; }
    Date statementDateField() const override { return dateField; }
    void refuseBalance(Balance balance, const std::string& message) override {
        alerts.push_back(message);
        refused.push_back(balance);
    }
    void showStatement(const std::string& beginning, const std::string& ending,
                       const std::string& difference) override {
        displays = {beginning, ending, difference};
    }
    void transactionsChanged() override { ++reloads; }
    List selectedTransactions() const override { return selected; }
    void setSelectedTransactions(const List& transactions) override { selected = transactions; }
    void inform(const std::string& message, std::function<void()> then) override {
        alerts.push_back(message);
        // Continues at once, as if the message had been dismissed, so whatever the controller does
        // after it is done when inform returns.
        then();
    }
    void ask(const std::string& message, std::function<void(Answer)> answered) override {
        asked.push_back(message);
        answered(answer);
    }
    void setActivePanel(int panel) override { activePanel = panel; }
    void confirm(const std::string& message, const std::string&, std::function<void()> onConfirm) override {
        asked.push_back(message);
        // No and Cancel look the same here, since a confirmation has just one callback; ask()
        // passes on all three answers.
        if (answer == Answer::Yes) onConfirm();
    }
    void alert(const std::string& message) override { alerts.push_back(message); }

    std::optional<double> beginningField, endingField;
    Date dateField;
    std::vector<std::string> displays, alerts, asked;
    std::vector<Balance> refused;
    int reloads = 0;
    List selected;
    Answer answer = Answer::Yes;
    // -1 means that the controller has not asked for a panel, so a test can tell "stayed" from
    // "went to panel 0".
    int activePanel = -1;
};

// With `cancel` it answers as the editor's Cancel does.
class FakeEditor : public FKTransactionEditorOpener {
public:
    void editTransaction(const std::shared_ptr<FKDAccount>&, const std::shared_ptr<FKDTransaction>& t,
                         bool isNew) override {
        // Recorded before a possible discard, so a test can count the editor's calls even when the
        // new transaction is dropped.
        edited.push_back(t);
        if (cancel && isNew) t->discardNew();
    }
    void editTransactionFrom(PVPanelController&, const std::shared_ptr<FKDAccount>&,
                             const std::shared_ptr<FKDTransaction>&) override {}
    std::vector<std::shared_ptr<FKDTransaction>> edited;
    bool cancel = true;
};

class PVReconciliationControllerTest : public RegisterFixture {
protected:
    PVReconciliationControllerTest() {
        view.controller = &controller;
        // Hands the controller the fake editor, so add() ends up in editTransaction above and no
        // window opens.
        controller.setTransactionEditorOpener([this] { return &editor; });
    }

    static FKDTransaction::Pointer deposit(const FKDAccount::Pointer& in, double amount,
                                           bool ticked = false) {
        // A transaction from make() counts as a withdrawal, so the type is changed here, before
        // the call that sets the tick and saves.
        auto transaction = make(in, amount);
        transaction->setType(FKDTransactionType::deposit());
        transaction->setPendingReconcileAndSave(ticked);
        return transaction;
    }
    // The statement sheet answered with OK.
    void start(double beginning, double ending) {
        // The account comes first, because setAccount may fill the fields from a stored statement;
        // the values are put in after that and after the sheet is shown, just before OK. A failed
        // ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(controller.setAccount(checking));
        controller.showPanel();
        view.beginningField = beginning;
        view.endingField = ending;
        view.dateField = Date(800000000.0);
        controller.closePanel();
    }
    // Adjustments are recognised by their payee name; deleted ones are left out, so those of
    // earlier cases do not count.
    std::vector<FKDTransaction::Pointer> adjustments() {
        std::vector<FKDTransaction::Pointer> found;
        for (const auto& t : checking->transactions())
            if (!t->deleted() && t->payeeName() == "Reconcile Adjustment") found.push_back(t);
        return found;
    }
    bool listed(const FKDTransaction::Pointer& transaction) {
        const auto& list = controller.transactions();
        return std::find(list.begin(), list.end(), transaction) != list.end();
    }

    FakeReconciliation view;
    FakeEditor editor;
    // Declared after the view and the editor it works with, so it is built after them and
    // destroyed before them.
    PVReconciliationController controller{view};
};

TEST_F(PVReconciliationControllerTest, DoneCongratulatesOrOffersAnAdjustmentAsTheDifferenceSays) {
    const std::string congratulation = "Congratulations, your account has been reconciled.";
    struct Case {
        double beginning, ending;
        std::vector<double> ticked;
        Answer answer;
        std::string asked;  // the difference in the question; empty: no question
        int adjustmentType; // -1 none, 0 withdrawal, 1 deposit
        bool finished;
    };
    // The difference is beginning plus ticked amounts minus ending. 100 + 50 - 150 = 0 needs no
    // question; 125 - 100 = 25 is too much and takes a withdrawal; 100 - 125 = -25 is too little
    // and takes a deposit. No finishes without an adjustment, and Cancel leaves the reconciliation
    // open.
    const Case cases[] = {
        {100.0, 150.0, {50.0}, Answer::Yes, "", -1, true},
        // 0.10 + 0.20 is not 0.30 in doubles, but it is in cents.
        {0.0, 0.30, {0.10, 0.20}, Answer::Yes, "", -1, true},
        {125.0, 100.0, {}, Answer::Yes, "25.00", 0, true},
        {100.0, 125.0, {}, Answer::Yes, "-25.00", 1, true},
        {125.0, 100.0, {}, Answer::No, "25.00", -1, true},
        {125.0, 100.0, {}, Answer::Cancel, "25.00", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // The cases share one account, so transactions of the case before are deleted, or they
        // would be in the list again.
        for (const auto& t : checking->transactions())
            if (!t->deleted()) t->deleteTransaction();
        // Assigning a fresh fake clears the recorded calls but keeps the object the controller
        // refers to; it also clears the link back to the controller, which therefore has to be set
        // again.
        view = FakeReconciliation();
        view.controller = &controller;
        view.answer = c.answer;
        std::vector<FKDTransaction::Pointer> ticked;
        for (double amount : c.ticked)
            ticked.push_back(deposit(checking, amount, true));
        start(c.beginning, c.ending);
        controller.done();

        if (c.asked.empty()) {
            EXPECT_EQ(view.alerts, std::vector<std::string>{congratulation});
            EXPECT_TRUE(view.asked.empty());
        } else {
            EXPECT_EQ(view.asked, std::vector<std::string>{"Your account is off by $ " + c.asked +
                                                           ". Do you want to create an adjustment to "
                                                           "resolve the discrepancy?"});
        }
        auto made = adjustments();
        ASSERT_EQ(made.size(), c.adjustmentType < 0 ? 0u : 1u);
        if (c.adjustmentType >= 0) {
            // The amount is positive for either sign of the difference; the type carries the
            // direction.
            EXPECT_DOUBLE_EQ(made[0]->amount(), 25.0);
            EXPECT_EQ(made[0]->isDebitType(), c.adjustmentType == 0);
            EXPECT_EQ(made[0]->status(), FKDTransaction::kStatusReconciled);
        }
        // The statement date on the account marks a reconciliation in progress: finishing clears
        // it, and Cancel has to leave it there.
        EXPECT_EQ(!checking->currentStatementDate(), c.finished);
        EXPECT_EQ(view.activePanel, c.finished ? 0 : -1);
        // A tick is provisional: the transactions become reconciled only when Done finishes.
        for (const auto& t : ticked)
            EXPECT_EQ(t->isReconciled(), c.finished);
        for (const auto& t : made)
            t->deleteTransaction();
    }
}
TEST_F(PVReconciliationControllerTest, TheStatusActionTicksForReconciledAndSetsAnyOtherStatus) {
    // Beginning and ending are both zero here, so the difference is simply the ticked sum: 10.00
    // from b, then 50.00 once a is ticked as well.
    auto a = deposit(checking, 40.0), b = deposit(checking, 10.0, true);
    start(0.0, 0.0);
    EXPECT_EQ(controller.differenceInCents(), 1000);

    view.selected = {a};
    controller.setStatus(FKDTransaction::kStatusReconciled);
    // Choosing Reconciled sets the tick and leaves the status alone, because the status itself
    // changes when the reconciliation is finished.
    EXPECT_EQ(a->status(), FKDTransaction::kStatusNotCleared);
    EXPECT_TRUE(a->pendingReconcile());
    EXPECT_EQ(controller.differenceInCents(), 5000);
    EXPECT_EQ(view.displays.at(2), "$ 50.00");

    view.selected = {a, b};
    // Another status is set directly. Void also takes away b's tick, and both rows leave the list,
    // so the difference falls to 0.
    controller.setStatus(FKDTransaction::kStatusVoid);
    EXPECT_EQ(a->status(), FKDTransaction::kStatusVoid);
    EXPECT_FALSE(b->pendingReconcile());
    EXPECT_FALSE(b->hasUnsavedChanges());
    EXPECT_EQ(controller.differenceInCents(), 0);
    EXPECT_TRUE(controller.transactions().empty());
}

TEST_F(PVReconciliationControllerTest, CancelInTheStatementSheetGoesBackToTheTabItCameFrom) {
    for (int panel : {0, 1, 2}) {
        controller.setOldTabIndex(panel);
        ASSERT_TRUE(controller.setAccount(checking));
        controller.showPanel();
        controller.cancelPanel();
        EXPECT_EQ(view.activePanel, panel);
        // No statement date may be stored by a cancelled sheet, or the account would look as if a
        // reconciliation were under way.
        EXPECT_FALSE(checking->currentStatementDate());
    }
    // A null account is refused and the one chosen before stays in place.
    EXPECT_FALSE(controller.setAccount(nullptr));
    EXPECT_EQ(controller.account(), checking);
}

TEST_F(PVReconciliationControllerTest, AnUnfinishedReconciliationStartsAgainFromItsStoredStatement) {
    deposit(checking, 20.0, true);
    start(100.0, 150.0);
    // OK has already saved the statement with the account, which is what lets another controller
    // pick it up.
    EXPECT_FALSE(checking->hasUnsavedChanges());

    FakeReconciliation again;
    // A second controller with its own view has nothing to go by but what the account and its
    // transactions hold.
    PVReconciliationController second{again};
    ASSERT_TRUE(second.setAccount(checking));
    EXPECT_EQ(again.beginningField, 100.0);
    EXPECT_EQ(again.endingField, 150.0);
    EXPECT_EQ(again.dateField, Date(800000000.0));
    // Filled in by setAccount alone, without showing the sheet. The deposit's tick was kept too,
    // hence 100 + 20 - 150 = -30.
    EXPECT_EQ(again.displays, (std::vector<std::string>{"$ 100.00", "$ 150.00", "$ -30.00"}));
    ASSERT_EQ(second.transactions().size(), 1u);
    EXPECT_TRUE(second.transactions()[0]->pendingReconcile());
}

TEST_F(PVReconciliationControllerTest, AnInvalidBalanceKeepsTheSheetUp) {
    ASSERT_TRUE(controller.setAccount(checking));
    controller.showPanel();
    // Empties the ending balance only; the beginning one is valid, so exactly one refusal is
    // expected.
    view.endingField.reset();
    controller.closePanel();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.alerts, std::vector<std::string>{FKAmountRefusal("Ending Balance")});
    EXPECT_EQ(view.refused, std::vector{PVReconciliationView::Balance::Ending});
    // A refused OK must not leave half a statement on the account.
    EXPECT_FALSE(checking->currentStatementDate());
}

TEST_F(PVReconciliationControllerTest, CheckAllAndCheckNoneSaveEveryRowAndTheDifferenceFollows) {
    auto a = deposit(checking, 1.5), b = make(checking, 0.25);
    start(0.0, 0.0);
    controller.checkAll();
    for (const auto& t : {a, b}) {
        EXPECT_TRUE(t->pendingReconcile());
        EXPECT_FALSE(t->hasUnsavedChanges());
    }
    // The deposit counts up and the withdrawal down: 1.50 - 0.25 = 1.25, or 125 cents.
    EXPECT_EQ(controller.differenceInCents(), 125);
    controller.checkNone();
    EXPECT_FALSE(a->pendingReconcile() || b->pendingReconcile());
    EXPECT_FALSE(a->hasUnsavedChanges() || b->hasUnsavedChanges());
    EXPECT_EQ(controller.differenceInCents(), 0);
}

// The views hear one change for every row that Check All or Check None ticks.
TEST_F(PVReconciliationControllerTest, CheckAllAndCheckNoneAreOneChangeForTheViews) {
    for (int i = 0; i < 5; ++i)
        deposit(checking, 1.0);
    start(0.0, 0.0);
    // Declared before the observer that refers to it, and the observer is added after start(), so
    // changes made while setting up are not counted.
    int changes = 0;
    auto token = FKDTransaction::notificationCenter().addObserver(ZuChangedNotification, nullptr,
                                                                  [&](const Notification&) { ++changes; });
    controller.checkAll();
    EXPECT_EQ(changes, 1);
    controller.checkNone();
    EXPECT_EQ(changes, 2);
}

TEST_F(PVReconciliationControllerTest, AVoidRowCannotBeTickedAndNeverCounts) {
    auto voided = deposit(checking, 7.0);
    start(0.0, 0.0);
    voided->setStatus(FKDTransaction::kStatusVoid);
    // The controller still has the row in its list, so it has to look at the transaction's present
    // status when a tick is asked for.
    voided->save(); // voided after the list was read
    EXPECT_FALSE(controller.setPendingReconcile(0, true));
    EXPECT_FALSE(voided->pendingReconcile());
    // Check All has to pass over the void row as well; otherwise its 7.00 would count in the
    // difference.
    controller.checkAll();
    EXPECT_FALSE(voided->pendingReconcile());
    EXPECT_EQ(controller.differenceInCents(), 0);
}

TEST_F(PVReconciliationControllerTest, OnlyTheAccountsSavedRegisterTransactionsAreListed) {
    auto listedOne = make(checking, 3.0);
    auto reconciled = make(checking, 4.0, FKDTransaction::kStatusReconciled);
    auto voided = make(checking, 5.0, FKDTransaction::kStatusVoid);
    // Each transaction but the first fails for one reason: reconciled, void, scheduled, or in
    // another account.
    auto scheduled = checking->createScheduledTransaction();
    scheduled->setAmount(6.0);
    scheduled->save();
    make(savings, 7.0);
    start(0.0, 0.0);
    EXPECT_EQ(controller.transactions(), PVReconciliationController::List{listedOne});

    // Add, then Cancel in the editor: the new transaction is never listed.
    controller.add();
    ASSERT_EQ(editor.edited.size(), 1u);
    controller.updateTransactions();
    EXPECT_EQ(controller.transactions().size(), 1u);

    // The editor now leaves the new transaction neither discarded nor saved, as while the user is
    // still typing.
    editor.cancel = false;
    controller.add();
    controller.updateTransactions();
    EXPECT_EQ(controller.transactions().size(), 1u) << "an unsaved new transaction is not listed";
}

TEST_F(PVReconciliationControllerTest, DeletingAsksOnceForOneRowOrSeveralAndCancelKeepsThem) {
    auto a = make(checking, 1.0), b = make(checking, 2.0);
    start(0.0, 0.0);
    struct Case {
        PVReconciliationController::List selected;
        std::string question;
    };
    // The wording depends on the number of selected rows. Cancel is answered in both cases, so the
    // same two transactions serve for each.
    const Case cases[] = {{{a}, "Are you sure you want to delete this transaction?"},
                          {{a, b}, "Are you sure you want to delete the selected transactions?"}};
    for (const Case& c : cases) {
        view.asked.clear();
        view.selected = c.selected;
        view.answer = Answer::Cancel;
        controller.remove();
        EXPECT_EQ(view.asked, std::vector<std::string>{c.question});
        EXPECT_FALSE(a->deleted() || b->deleted());
    }
    // The selection is still {a, b} from the last case, so this Yes deletes both.
    view.answer = Answer::Yes;
    controller.remove();
    EXPECT_TRUE(a->deleted() && b->deleted());
    EXPECT_TRUE(controller.transactions().empty());
    // The selection is emptied too, or it would go on naming deleted transactions.
    EXPECT_TRUE(view.selected.empty());
}

TEST_F(PVReconciliationControllerTest, SplitTransferPartnersAreLeftToTheirSource) {
    // A split of the savings transaction transfers into checking, which gives checking a partner
    // transaction. Changing the partner by itself would put it at odds with its source, so the
    // controller leaves it alone.
    auto source = splitSource(savings, checking);
    auto partner = splitTransferIn(checking);
    ASSERT_TRUE(partner);
    auto other1 = make(checking, 1.0), other2 = make(checking, 2.0);
    start(0.0, 0.0);
    auto sourceCategory = source->splitAtIndex(0)->category();

    view.selected = {partner};
    // With nothing but a partner selected there is nothing to delete: the user is told why and no
    // question is asked.
    controller.remove();
    EXPECT_EQ(view.alerts, std::vector<std::string>{FKRegisterActions::splitTransferMessage()});
    EXPECT_TRUE(view.asked.empty());
    EXPECT_FALSE(partner->deleted());
    EXPECT_EQ(source->splitAtIndex(0)->category(), sourceCategory);

    auto groceries = FKDCategory::findOrCreateByFullName("Groceries");
    groceries->save();
    view.selected = {partner, other1};
    // In a mixed selection the change reaches the ordinary transaction; the partner keeps the
    // category that stands for the savings account.
    controller.setCategory(groceries->identifier());
    EXPECT_EQ(other1->category(), groceries);
    EXPECT_EQ(partner->category(), savings->category());

    view.alerts.clear();
    view.selected = {partner, other1, other2};
    // Deletes the two ordinary transactions after a Yes, which is the fake's default answer, and
    // gives the explanation once for the partner that stays.
    controller.remove();
    EXPECT_TRUE(other1->deleted() && other2->deleted());
    EXPECT_FALSE(partner->deleted());
    EXPECT_EQ(view.alerts, std::vector<std::string>{FKRegisterActions::splitTransferMessage()});
    EXPECT_EQ(source->splitAtIndex(0)->category(), sourceCategory);
}

TEST_F(PVReconciliationControllerTest, SortingKeepsTheTicksWithTheirTransactions) {
    auto small = deposit(checking, 1.0, true), large = deposit(checking, 9.0);
    auto withdrawal = make(checking, 5.0);
    start(0.0, 0.0);
    // Descending by signed amount: 9, 1 and -5, so the withdrawal comes last although its own
    // figure of 5 is larger than 1.
    controller.sortTransactions("amount", false);
    EXPECT_EQ(controller.transactions(), (PVReconciliationController::List{large, small, withdrawal}));
    // Row 2 is counted in the sorted order, so the index has to lead to the withdrawal and not to
    // what stood there before.
    EXPECT_TRUE(controller.setPendingReconcile(2, true));
    EXPECT_TRUE(withdrawal->pendingReconcile());
    controller.sortTransactions("pendingReconcile", true);
    // Ascending puts unticked rows first, and the 9.00 deposit is the one without a tick.
    EXPECT_EQ(controller.transactions().front(), large);
    EXPECT_FALSE(large->pendingReconcile());
    // Sorting leaves the sum alone: 1.00 - 5.00 = -4.00.
    EXPECT_EQ(controller.differenceInCents(), -400);
}

TEST_F(PVReconciliationControllerTest, ThePrintNamesTheAccountAndItsBalance) {
    deposit(checking, 12.5);
    // Brings the balances up to date with the deposit before the summary reads the account's
    // balance.
    document.accountRegister()->updateBalances();
    start(0.0, 0.0);
    // The date text is printed as passed in, after the account's name.
    EXPECT_EQ(controller.printTitleLines("12/19/26"),
              (std::vector<std::string>{"Account: Checking   12/19/26", "Transactions: Unreconciled"}));
    EXPECT_EQ(controller.printSummary(), "Balance: " + checking->balanceAsMoneyString());
}
} // namespace
