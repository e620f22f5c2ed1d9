/*
 * Drives FKTransferController through a fake sheet and checks both what the sheet shows and what
 * reaches the database. The tests open the sheet with show, write their choices straight into the
 * fake's public fields, then call closePanel for OK or fromAccountSelectionChanged for a new From
 * account. An accepted transfer hides the sheet and leaves two linked transactions; a refused one
 * keeps the sheet up with an alert and adds no row. Results are read back with SQL.
 */
#include "FKTransferController.h"
#include "EditorFixture.h"

namespace {
class FKTransferControllerTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The controller gets its view only here, so this must come before any show. The fake in
        // turn took the controller's address when it was constructed, which is why _transfer is
        // declared before _transferView.
        _transfer.setView(&_transferView);
    }
    std::string transactions() const { return scalar("SELECT COUNT(*) FROM transactions"); }

    FKTransferController _transfer;
    FakeTransferView _transferView{&_transfer};
};

TEST_F(FKTransferControllerTest, ClearedWithdrawalAndItsLinkedDeposit) {
    _transfer.show(account("Checking"));
    EXPECT_EQ(_transferView.from, account("Checking")->identifier());
    EXPECT_EQ(_transferView.to, account("Savings")->identifier());
    EXPECT_EQ(_transferView.amount_, 0.0);
    _transferView.amount_ = 25.0;
    // Cleared applies to the From side alone: below, the withdrawal has status 1 and the deposit
    // 0.
    _transferView.isCleared = true;
    _transfer.closePanel();
    EXPECT_FALSE(_transferView.panel.visible);
    EXPECT_EQ(_transferView.transfers, 1);
    // Both rows hold a positive 25.0; the direction of the money lies in the transaction type, not
    // in the sign.
    auto rows =
        this->rows("SELECT t.account_id, y.name, t.status, t.payee_name, t.amount FROM transactions t JOIN "
                   "transaction_types y ON y.identifier = t.type_id ORDER BY t.account_id");
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {accountId("Checking"), "Withdrawal", "1", "Transfer", "25.0"},
                        {accountId("Savings"), "Deposit", "0", "Transfer", "25.0"}}));
    // The self-join finds a pair once from each side, so one transfer linked both ways counts 2. A
    // link missing on either side would give 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions a JOIN transactions b ON a.transfer_uid = b.uid AND "
                     "b.transfer_uid = a.uid"),
              "2");
}

// Names of the To list, as the fake view holds it.
std::vector<std::string> names(const std::vector<FKTransferView::Item>& items) {
    std::vector<std::string> result;
    for (const auto& item : items)
        result.push_back(item.second);
    return result;
}

// The To list never offers the From account; a To choice that stays possible is kept.
TEST_F(FKTransferControllerTest, TheToListLeavesOutTheFromAccount) {
    _transfer.show(account("Checking"));
    const std::vector<std::string> all{"Checking", "Savings", "Credit Card", "Cash"};
    EXPECT_EQ(names(_transferView.fromItems), all);
    EXPECT_EQ(names(_transferView.toItems), (std::vector<std::string>{"Savings", "Credit Card", "Cash"}));
    EXPECT_EQ(_transferView.to, account("Savings")->identifier());
    const struct {
        const char* from;
        const char* toBefore;
        const char* toAfter;
    } cases[] = {
        {"Savings", "Credit Card", "Credit Card"},
        {"Credit Card", "Credit Card", "Checking"},
        {"Cash", "Cash", "Checking"},
    };
    // The cases build on one open sheet. With From at Savings, a To of Credit Card is still on
    // offer and stays. With From at Credit Card, the same To is no longer possible and falls back
    // to the first account left, Checking.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        _transferView.to = account(c.toBefore)->identifier();
        _transferView.from = account(c.from)->identifier();
        // Setting the fake's from field tells nobody, so the test reports the change itself, as
        // the real pop-up would.
        _transfer.fromAccountSelectionChanged();
        std::vector<std::string> others;
        for (const std::string& name : all)
            if (name != c.from) others.push_back(name);
        EXPECT_EQ(names(_transferView.toItems), others);
        EXPECT_EQ(_transferView.to, account(c.toAfter)->identifier());
    }
}

TEST_F(FKTransferControllerTest, RefusalsKeepTheSheet) {
    struct Case {
        const char* name;
        double amount;
        bool sameAccount;
        std::string alert; // "amount: ": the amount field is refused
    } cases[] = {
        {"zero", 0.0, false, "amount: " + std::string(FKTransferController::kAmountAlert)},
        {"negative", -5.0, false, "amount: " + std::string(FKTransferController::kAmountAlert)},
        {"one account", 10.0, true, FKTransferController::kSameAccountAlert},
    };
    std::string before = transactions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _transfer.show(account("Checking"));
        _transferView.amount_ = c.amount;
        // The To list does not offer the From account, so the equal pair has to be forced into the
        // fake to reach this check.
        if (c.sameAccount) _transferView.to = _transferView.from;
        _transfer.closePanel();
        EXPECT_TRUE(_transferView.panel.visible);
        EXPECT_EQ(_transferView.alerts.back(), c.alert);
        EXPECT_EQ(transactions(), before);
        // Ends the refused sheet so that the next case starts from a fresh show.
        _transfer.cancelPanel();
    }
}

TEST_F(FKTransferControllerTest, AccountsOfOneNameAreToldApartByIdentifier) {
    ZuSqlite::defaultDatabase()->execute("UPDATE accounts SET name = 'Cash' WHERE name = 'Checking'");
    auto cash = FKDAccount::findAllByName("Cash");
    // Stops here unless both accounts are found, because cash[1] is indexed below.
    ASSERT_EQ(cash.size(), 2u);
    _transfer.show(cash[0]);
    _transferView.to = cash[1]->identifier();
    _transferView.amount_ = 4.0;
    _transfer.closePanel();
    EXPECT_EQ(_transferView.alerts.size(), 0u);
    // Sorting by type name downwards puts Withdrawal before Deposit, so the expected order does
    // not depend on the identifiers.
    EXPECT_EQ(
        rows("SELECT t.account_id, y.name FROM transactions t JOIN transaction_types y ON y.identifier = "
             "t.type_id ORDER BY y.name DESC"),
        (std::vector<std::vector<std::string>>{{std::to_string(cash[0]->identifier()), "Withdrawal"},
                                               {std::to_string(cash[1]->identifier()), "Deposit"}}));
}
} // namespace
