/*
 * Checks what the register does with its selected transactions: delete, set status, category or
 * class, react to a double click, and pass new or existing ones to the editor. FakeRegister holds
 * the account and selection that the controller reads, and records its questions and alerts.
 * FakeEditor records each request, so a test sees what was passed on without a sheet opening.
 * Split transfers, whose source lies in another account, are a special case: delete, category and
 * class leave them alone, while a status change reaches them.
 */
#include "PVEditTransactionsController.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKRegisterActions.h"
#include "FKTransactionEditorOpener.h"
#include "PVEditTransactionsView.h"
#include "RegisterFixture.h"

namespace {
using Decision = FKRegisterActions::DeleteDecision;

class FakeRegister : public PVEditTransactionsView {
public:
    std::shared_ptr<FKDAccount> selectedAccount() const override { return account; }
    List selectedTransactions() const override { return selected; }
    // Writes to the same list the tests fill, so reading selected after an action shows what the
    // controller left selected.
    void setSelectedTransactions(const List& transactions) override { selected = transactions; }
    void refilter() override { ++refilters; }
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override {
        asked.push_back(message + " / " + action);
        // The action runs inside this call, so its effects can be checked as soon as the
        // controller returns. With answerConfirm false the callback is dropped, which is how
        // Cancel looks to the controller.
        if (answerConfirm) onConfirm();
    }
    void alert(const std::string& message) override { alerts.push_back(message); }

    std::shared_ptr<FKDAccount> account;
    List selected;
    int refilters = 0;
    bool answerConfirm = true;
    std::vector<std::string> asked, alerts;
};

// Records what it was asked to edit; with `cancel` it answers as the editor's Cancel does.
class FakeEditor : public FKTransactionEditorOpener {
public:
    void editTransaction(const std::shared_ptr<FKDAccount>& account, const std::shared_ptr<FKDTransaction>& t,
                         bool isNew) override {
        edited.push_back({account, t, isNew});
        // The transaction is given up while the controller's add() is still running, so add() must
        // cope with one that is already discarded when this call returns.
        if (cancel && isNew) t->discardNew();
    }
    void editTransactionFrom(PVPanelController&, const std::shared_ptr<FKDAccount>&,
                             const std::shared_ptr<FKDTransaction>&) override {}
    struct Call {
        std::shared_ptr<FKDAccount> account;
        std::shared_ptr<FKDTransaction> transaction;
        bool isNew;
    };
    std::vector<Call> edited;
    bool cancel = false;
};

class PVEditTransactionsControllerTest : public RegisterFixture {
protected:
    PVEditTransactionsControllerTest() {
        view.account = checking;
        controller.setTransactionEditorOpener(&editor);
    }

    FakeRegister view;
    FakeEditor editor;
    // Members are built in this order and destroyed in reverse, so the controller must stay below
    // the view it is given: the view is alive for as long as the controller is.
    PVEditTransactionsController controller{view};
};

// The decision follows from how many transactions are selected and whether a split transfer is
// among them. Alone it is refused; together with others it is skipped and the rest may still be
// deleted.
TEST_F(PVEditTransactionsControllerTest, DeleteDecisions) {
    auto plain = make(checking, 1.0), other = make(checking, 2.0);
    // The source is made in Savings with a split that leads to Checking. The transaction this
    // creates in Checking is the split transfer fetched on the next line.
    splitSource(savings, checking);
    auto splitTransfer = splitTransferIn(checking);
    ASSERT_NE(splitTransfer, nullptr);
    const struct {
        const char* what;
        FKRegisterActions::List selected;
        Decision decision;
    } cases[] = {
        {"none", {}, Decision::Nothing},
        {"one", {plain}, Decision::ConfirmOne},
        {"one split transfer", {splitTransfer}, Decision::RefuseSplitTransfer},
        {"several", {plain, other}, Decision::ConfirmMany},
        {"several with a split transfer",
         {plain, splitTransfer, other},
         Decision::ConfirmManySkippingSplitTransfers},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FKRegisterActions::deleteDecision(c.selected), c.decision) << c.what;
}

// The split transfer belongs to its source in the other account, which stays as it was.
TEST_F(PVEditTransactionsControllerTest, ADeleteOfSeveralSkipsTheSplitTransferAndSaysSoOnce) {
    auto first = make(checking, 1.0), second = make(checking, 2.0);
    auto source = splitSource(savings, checking);
    auto splitTransfer = splitTransferIn(checking);
    // Reads the source's own row and its splits from the database as text, so comparing two calls
    // covers each stored column and not just the amounts.
    auto sourceRows = [&] {
        std::string id = std::to_string(source->identifier());
        auto all = rows("SELECT * FROM transactions WHERE identifier = " + id);
        for (const std::string& split : rows("SELECT * FROM splits WHERE transaction_id = " + id))
            all.push_back(split);
        return all;
    };
    auto before = sourceRows();
    // The split transfer sits between two ordinary transactions on purpose: second being deleted
    // shows that the skip does not end the delete early.
    view.selected = {first, splitTransfer, second};
    controller.remove();
    EXPECT_EQ(view.asked, std::vector<std::string>{
                              "Are you sure you want to delete the selected transactions? / Delete"});
    EXPECT_EQ(view.alerts, std::vector<std::string>{FKRegisterActions::splitTransferMessage()});
    EXPECT_TRUE(first->deleted());
    EXPECT_TRUE(second->deleted());
    EXPECT_FALSE(splitTransfer->deleted());
    EXPECT_EQ(sourceRows(), before);
}

TEST_F(PVEditTransactionsControllerTest, ALoneSplitTransferIsRefusedAndCancelDeletesNothing) {
    splitSource(savings, checking);
    auto splitTransfer = splitTransferIn(checking);
    view.selected = {splitTransfer};
    controller.remove();
    EXPECT_TRUE(view.asked.empty());
    EXPECT_EQ(view.alerts, std::vector<std::string>{FKRegisterActions::splitTransferMessage()});
    EXPECT_FALSE(splitTransfer->deleted());

    auto plain = make(checking, 1.0);
    view.selected = {plain};
    // From here on the question is put but not confirmed, so the row must still be there
    // afterwards.
    view.answerConfirm = false;
    controller.remove();
    EXPECT_EQ(view.asked,
              std::vector<std::string>{"Are you sure you want to delete this transaction? / Delete"});
    EXPECT_EQ(count("identifier = " + std::to_string(plain->identifier())), "1");
}

// A double click in the status column swaps uncleared and cleared only; elsewhere it edits.
TEST_F(PVEditTransactionsControllerTest, ADoubleClickTogglesTheStatusOrEdits) {
    const struct { int before, after; } cases[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        auto transaction = make(checking, 1.0, c.before);
        // The second argument says whether the click fell in the status column.
        controller.handleDoubleClick(transaction, true);
        EXPECT_EQ(rows("SELECT status FROM transactions WHERE identifier = " +
                       std::to_string(transaction->identifier())),
                  std::vector<std::string>{std::to_string(c.after)})
            << c.before;
    }
    // None of the four clicks may open the editor, not even those on status 2 and 3, where nothing
    // changes.
    EXPECT_TRUE(editor.edited.empty());
    auto transaction = make(checking, 1.0);
    controller.handleDoubleClick(transaction, false);
    ASSERT_EQ(editor.edited.size(), 1u);
    EXPECT_EQ(editor.edited[0].transaction, transaction);
    EXPECT_EQ(editor.edited[0].account, checking);
    EXPECT_FALSE(editor.edited[0].isNew);
}

TEST_F(PVEditTransactionsControllerTest, SetStatusChangesSplitTransfersTooTheCategorySkipsThem) {
    auto plain = make(checking, 1.0);
    splitSource(savings, checking);
    auto splitTransfer = splitTransferIn(checking);
    view.selected = {plain, splitTransfer};
    controller.setStatus(FKDTransaction::kStatusReconciled);
    EXPECT_EQ(plain->status(), FKDTransaction::kStatusReconciled);
    EXPECT_EQ(splitTransfer->status(), FKDTransaction::kStatusReconciled);
    // The action must leave the same two transactions selected, in the same order.
    EXPECT_EQ(view.selected, (FKRegisterActions::List{plain, splitTransfer}));

    // Chosen by identifier: a title such as "A&B" finds nothing to make.
    FKDCategory::Pointer ab = FKDCategory::create({{"name", std::string("A&B")}});
    ab->save();
    // Counted after A&B was saved, so an equal count later shows that setCategory used the
    // existing record and made none.
    std::string categories = rows("SELECT count(*) FROM categories").at(0);
    auto splitCategory = splitTransfer->category();
    controller.setCategory(ab->identifier());
    EXPECT_EQ(rows("SELECT c.name FROM transactions t JOIN categories c ON t.category_id = c.identifier"
                   " WHERE t.identifier = " +
                   std::to_string(plain->identifier())),
              std::vector<std::string>{"A&B"});
    EXPECT_EQ(splitTransfer->category(), splitCategory);
    EXPECT_EQ(rows("SELECT count(*) FROM categories").at(0), categories);
    // At least two refilters must have happened by now, after one status and one category change;
    // more are allowed.
    EXPECT_GE(view.refilters, 2);

    auto business = FKDClass::findOrCreateByName("Business");
    business->save();
    controller.setTransactionClass(business->identifier());
    EXPECT_EQ(plain->transactionClass(), business);
    // The class follows the same rule as the category: the split transfer is passed over and stays
    // without one.
    EXPECT_EQ(splitTransfer->transactionClass(), nullptr);
}

// A new transaction given up in the editor must not come back with the account's next save.
TEST_F(PVEditTransactionsControllerTest, ACancelledNewTransactionIsNeverSaved) {
    editor.cancel = true;
    auto cash = account("Cash");
    view.account = cash;
    controller.add();
    ASSERT_EQ(editor.edited.size(), 1u);
    EXPECT_TRUE(editor.edited[0].isNew);
    EXPECT_EQ(editor.edited[0].account, cash);
    // The new name gives the account something to save. If the cancelled transaction were still
    // attached, it could be written along with it.
    cash->setName(std::string("Petty Cash"));
    cash->saveAndUpdateCategory();
    EXPECT_EQ(count("account_id = " + std::to_string(cash->identifier())), "0");
}

TEST_F(PVEditTransactionsControllerTest, WithoutAnEditorOrAccountNewAndEditDoNothing) {
    controller.setTransactionEditorOpener(nullptr);
    // Something is selected so that edit() would have a transaction to open; only the missing
    // editor can hold it back.
    view.selected = {make(checking, 1.0)};
    controller.add();
    controller.edit();
    controller.setTransactionEditorOpener(&editor);
    view.account = nullptr;
    controller.add();
    EXPECT_TRUE(editor.edited.empty());
    // The condition "1" holds for any row, so it narrows nothing: the one transaction found is the
    // one made above for the selection.
    EXPECT_EQ(count("1"), "1");
}
} // namespace
