/*
 * Checks which transactions a table source lists for an account, in what order, and what its cells
 * hold, against a small ledger rebuilt for each test. The tests choose an account on the source,
 * set a filter or sort order, then compare the whole row list with the expected records, so a
 * wrong order fails as surely as a missing row. Later edits go to the records themselves, and the
 * same source must show them without being set up again. A register is passed where balances
 * matter; elsewhere the source runs with a null one.
 */
#include "FKTransactionDataSource.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKRegister.h"
#include "InternalInconsistencyException.h"
#include "MoneyModelTest.h"

namespace {
class FKTransactionDataSourceTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        checking = account("Checking");
        savings = account("Savings");
        // Entered before pay but dated ten later, so entry order and date order disagree and a
        // list of pay, rent can only come from sorting.
        rent = transaction(checking, withdrawal(), 700.0, kNow + 10);
        rent->setMemo(std::string("rent"));
        rent->save();
        pay = transaction(checking, deposit(), 900.0, kNow);
        other = transaction(savings, deposit(), 5.0, kNow);
        // A scheduled transaction sits in the same account as a decoy: no expected list contains
        // it, so a source that let it through would fail nearly every test here.
        auto scheduled = checking->createScheduledTransaction();
        scheduled->save();
    }

    FKDAccount::Pointer checking, savings;
    FKDTransaction::Pointer rent, pay, other;
};

TEST_F(FKTransactionDataSourceTest, RowsAreTheAccountsRegisterTransactionsByDate) {
    FKTransactionDataSource source(nullptr);
    EXPECT_EQ(source.numberOfRows(), 0u);
    source.setAccount(checking);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay, rent}));
    source.setFilterString("rent");
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{rent}));
    // The word is cleared first so that the status alone has to empty the list.
    source.setFilterString("");
    source.setFilterStatus(FKAccountAndFilter::kCleared);
    EXPECT_EQ(source.numberOfRows(), 0u);
}

TEST_F(FKTransactionDataSourceTest, RowsFollowNewTransactionsAndTellTheDelegate) {
    FKTransactionDataSource source(nullptr);
    source.setAccount(checking);
    int told = 0;
    // Set only after the account is chosen, so what is counted comes from the new transaction and
    // not from the first load.
    source.setDelegate([&] { ++told; });
    auto early = transaction(checking, withdrawal(), 1.0, kNow - 10);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{early, pay, rent}));
    EXPECT_GT(told, 0);
}

// The deposit was entered first, but the register counts the check first: under the date order the
// running balances follow each other down the rows.
TEST_F(FKTransactionDataSourceTest, TheDateOrderPutsOneDaysRowsInBalanceOrder) {
    // The local variable hides the fixture method of the same name even within its own
    // initializer, hence the explicit this->.
    auto deposit = transaction(savings, this->deposit(), 50.0, kNow + 100);
    auto check = transaction(savings, this->check(), 20.0, kNow + 100);
    check->setCheckNumber(101);
    check->save();
    FKRegister reg;
    FKTransactionDataSource source(&reg);
    source.setAccount(savings);
    // With no sort order set, the two rows of one date stay as entered, deposit before check.
    ASSERT_EQ(source.transactions(), (FKTransactionDataSource::Rows{other, deposit, check}));
    source.setSortOrder("date", true);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{other, check, deposit}));
    // The sum can start at zero because no filter hides a savings row. With the last two rows
    // swapped it would read 5 + 50 = 55 at the deposit, where the register has already counted the
    // check.
    double balance = 0.0;
    for (const auto& row : source.transactions()) {
        balance += row->realAmount();
        EXPECT_DOUBLE_EQ(reg.balanceAmountForTransaction(*row), balance);
    }
    // Descending by date turns the whole order round, the rows of one day included, unlike the
    // other columns, whose ties keep the date order.
    source.setSortOrder("date", false);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{deposit, check, other}));
}

TEST_F(FKTransactionDataSourceTest, SortsByEachKindOfKeyAndKeepsTheOrderOfTies) {
    // Same amount as rent but dated later, which gives the amount column its tie. The balances run
    // 900, then 900 - 700 = 200, then 200 - 700 = -500.
    auto coffee = transaction(checking, withdrawal(), 700.0, kNow + 20);
    rent->setPayeeName(std::string("landlord"));
    coffee->setPayeeName(std::string("Cafe 10"));
    pay->setPayeeName(std::string("cafe 9"));
    pay->setStatus(FKDTransaction::kStatusCleared);
    for (const auto& t : {rent, coffee, pay})
        t->save();
    FKRegister reg;
    FKTransactionDataSource source(&reg);
    source.setAccount(checking);
    using Rows = FKTransactionDataSource::Rows;
    struct Case {
        const char* identifier;
        bool ascending;
        Rows rows;
    };
    const Case cases[] = {
        {"realAmount", true, {rent, coffee, pay}},   // ties keep the date order
        {"realAmount", false, {pay, rent, coffee}},  // and stay in it when descending
        {"balance", true, {coffee, rent, pay}},      // -500, 200, 900
        {"payeeName", true, {pay, coffee, rent}},    // digits by value, blind to case
        {"statusImage", false, {pay, rent, coffee}}, // cleared first
        {"", true, {pay, rent, coffee}},
    };
    // One source goes through the cases in turn, so ties must not inherit the previous order:
    // payeeName leaves coffee before rent, yet statusImage expects rent before coffee.
    for (const Case& c : cases) {
        source.setSortOrder(c.identifier, c.ascending);
        EXPECT_EQ(source.transactions(), c.rows) << c.identifier << " " << c.ascending;
    }
    source.setSortOrder("realAmount", true);
    auto early = transaction(checking, deposit(), 1.0, kNow - 10);
    EXPECT_EQ(source.transactions(), (Rows{rent, coffee, early, pay})) << "a new row is sorted in";
}

// The account shown before is followed meanwhile: what came, went or moved shows on the way back.
TEST_F(FKTransactionDataSourceTest, GoingBackToAnAccountShowsWhatChangedMeanwhile) {
    FKTransactionDataSource source(nullptr);
    source.setAccount(checking);
    source.setAccount(savings);
    auto early = transaction(checking, withdrawal(), 1.0, kNow - 10);
    source.setAccount(checking);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{early, pay, rent}));
    source.setAccount(savings);
    // Shares its date with pay and was entered after it, so it must land behind pay once it is in
    // checking.
    other->setAccount(checking);
    other->save();
    rent->deleteTransaction();
    source.setAccount(checking);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{early, pay, other}));
    source.setFilterString("rent");
    source.setAccount(savings);
    // Savings has lost its only transaction to checking, so it is empty with or without the word.
    EXPECT_EQ(source.numberOfRows(), 0u);
}

// The search reads the texts once, folded: accented and other cased letters, a category's parent, a
// class and a split's memo find their rows as the records' own test does, word by word.
TEST_F(FKTransactionDataSourceTest, SearchedTextsFindWhatTheRecordsHold) {
    rent->setMemo(std::string("Straße Müller"));
    // The full name gives a parent and a child, so "woh" can match only through the parent.
    rent->setCategory(FKDCategory::findOrCreateByFullName("Wohnen:Miete"));
    rent->save();
    pay->setPayeeName(std::string("CAFÉ Zürich"));
    auto business = FKDClass::findOrCreateByName("Geschäft");
    business->save();
    pay->setTransactionClass(business);
    pay->save();
    auto split = transaction(checking, withdrawal(), 30.0, kNow + 5);
    split->updateSplitAtIndex(0, nullptr, nullptr, std::string("Übertrag"), 10.0);
    split->updateSplitAtIndex(1, nullptr, nullptr, std::string("rest"), 20.0);
    split->saveTransaction();
    FKTransactionDataSource source(nullptr);
    source.setAccount(checking);
    // The words run through a single source, so the list also covers typing on, deleting back,
    // clearing, and a fresh word after one that finds nothing.
    for (const char* words : {"s", "ss", "STRASSE", "m", "mü", "MÜLL", "woh", "wohnen miete", "é", "café",
                              "gesch", "ü", "über", "r", "re", "", "zzz", "ü"}) {
        source.setFilterString(words);
        FKAccountAndFilter filter(words, checking);
        FKTransactionDataSource::Rows expected;
        // Listed by date (kNow, + 5, + 10), so the matches come out in the order the source should
        // show.
        for (const auto& t : {pay, split, rent})
            if (filter.matches(*t)) expected.push_back(t);
        EXPECT_EQ(source.transactions(), expected) << words;
    }
}

TEST_F(FKTransactionDataSourceTest, CellValues) {
    FKRegister reg;
    auto value = [&](const std::string& key) {
        return FKTransactionDataSource::objectValueForIdentifier(key, *rent, &reg);
    };
    // The balance after rent: pay's 900 is dated earlier and already counted, less 700.
    EXPECT_EQ(value("balance").stringValue(), "$ 200.00");
    EXPECT_EQ(value("realAmount").stringValue(), "$ -700.00");
    EXPECT_EQ(value("type").stringValue(), "Withdrawal");
    EXPECT_EQ(value("memo").stringValue(), "rent");
    EXPECT_TRUE(value("statusImage").isNull());
    // Without a register there is no running balance, and the cell is null instead of an error; an
    // unknown identifier throws.
    EXPECT_TRUE(FKTransactionDataSource::objectValueForIdentifier("balance", *rent, nullptr).isNull());
    EXPECT_THROW(value(""), InternalInconsistencyException);
}
} // namespace

// The partner found once comes from memory afterwards, but only while the file would still give it.
TEST_F(FKTransactionDataSourceTest, ARememberedPartnerAnswersOnlyWhileItIsTheFilesAnswer) {
    auto sent = transaction(checking, withdrawal(), 50.0);
    // Taking the category of another account makes the withdrawal a transfer, which is what gives
    // it a partner.
    sent->setCategoryAndAdjustTransfer(savings->category());
    sent->saveTransaction();
    auto partner = sent->transferTransaction();
    ASSERT_NE(partner, nullptr);
    auto uid = partner->uid();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), partner);
    // The partner is still held here after the deletion, so a lookup that trusted memory alone
    // would go on returning it.
    partner->deleteTransaction();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), nullptr);
    partner->undelete();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), partner);
    auto other = pay->uid();
    // Two records now share pay's uid, and the partner's old uid belongs to none.
    partner->setUid(other);
    partner->save();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), nullptr);
    EXPECT_EQ(FKDTransaction::transactionWithUid(other), pay); // the first row with that uid, as before
    EXPECT_EQ(FKDTransaction::transactionWithUid({}), nullptr);
}

// Rows follow what happens to the records held, and a transaction not saved yet is no row.
TEST_F(FKTransactionDataSourceTest, RowsFollowDeletionsAndMovesButNotUnsavedTransactions) {
    FKTransactionDataSource source(nullptr);
    source.setAccount(checking);
    auto unsaved = checking->createTransaction();
    // Typing a word and clearing it makes the source choose its rows again while the unsaved
    // transaction exists.
    source.setFilterString("r");
    source.setFilterString("");
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay, rent}));
    rent->deleteTransaction();
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay}));
    // Not saved, yet the row leaves checking at once.
    pay->setAccount(savings);
    EXPECT_EQ(source.numberOfRows(), 0u);
    source.setAccount(savings);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay, other})); // one date: by identifier
}

// The account's list holds the moved transaction last, after one saved later; the rows put it by its
// identifier among the day's, and those without a date before every other.
TEST_F(FKTransactionDataSourceTest, RowsWithoutADateComeFirstAndOneDaysFollowTheFilesOrder) {
    auto undated = transaction(checking, withdrawal(), 1.0);
    undated->setDate(std::nullopt);
    undated->save();
    // A date below zero: if a missing date were read as 0, the undated rows would sort after this
    // one.
    auto early = transaction(checking, withdrawal(), 2.0, -5e8);
    auto later = transaction(checking, withdrawal(), 3.0, kNow);
    // Joins checking after later was entered but has the lower identifier, so it must come between
    // pay and later.
    other->setAccount(checking);
    auto undatedToo = transaction(checking, deposit(), 4.0);
    undatedToo->setDate(std::nullopt);
    undatedToo->save();
    FKTransactionDataSource source(nullptr);
    source.setAccount(checking);
    EXPECT_EQ(source.transactions(),
              (FKTransactionDataSource::Rows{undated, undatedToo, early, pay, other, later, rent}));
}
